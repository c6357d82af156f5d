#pragma once
// IMergeBoardCell: marks the merge board's own cells (not storage cells), which sockets
// treat differently as drop sources.
class IMergeBoardCell {
public:
    virtual ~IMergeBoardCell() = default;
};
