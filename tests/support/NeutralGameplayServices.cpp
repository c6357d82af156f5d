/*
 * The camera completion runs before TransitionCamera returns, and an empty one is skipped; placed
 * pieces are appended to whatever the caller's vector already holds.
 */
#include "tests/support/NeutralGameplayServices.h"

int NeutralGameplayServices::HighestItemLevelForOperation(MathOperationType operation) {
    auto it = Highest.find(operation);
    return it == Highest.end() ? -1 : it->second;
}

void NeutralGameplayServices::TransitionCamera(const Platform::Vector3&, float, std::function<void()> completion) {
    if (completion) completion();
}

void NeutralGameplayServices::CollectBoardAndSocketPieces(std::vector<OperationSaveEntry>& out) {
    out.insert(out.end(), Pieces.begin(), Pieces.end());
}
