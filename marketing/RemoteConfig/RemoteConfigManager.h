#pragma once
// RemoteConfigManager: applies remote values to configuration records (GameConfigs,
// MarketingConfigs) by field name through the record's field table: every field not marked
// Discard (only those marked RemoteParameter when the automatic mode is off) is asked for
// under its name, with its current value as the default. Lists travel as "_"-joined text
// ("1_1.1_1.2_1.3"; white space is dropped when read). A value that does not read keeps the
// field's current value with an error line; a list with a piece that does not read is kept
// whole. The first manager to start (on the facade's creation); it holds one platform.
#include "marketing/ManagerBase.h"
#include "marketing/RemoteConfig/RemoteConfigPlatformBase.h"
#include "platform/registry/RemoteSource.h"

#include <memory>

namespace KaltroGames::Marketing::RemoteConfig {

class RemoteConfigManager : public ManagerBase {
public:
    static constexpr char ArraySeperatorChar = '_';

    RemoteConfigManager();
    ~RemoteConfigManager() override;

    RemoteConfigPlatformBase* RemoteConfigPlatform() const { return _platform.get(); }

    // The platform as a source of remote values for FieldTable::ApplyRemote (answers every
    // default while there is no platform).
    Platform::RemoteSource& Source();

    // Applies remote values to a record with a field table (Record::Fields()). Returns the
    // number of fields read. Values are read now, whatever the platform's status.
    template <class Record>
    int ApplyRemoteConfigForInstance(Record& instance, bool autoRemoteConfig) {
        return Record::Fields().ApplyRemote(instance, Source(), autoRemoteConfig);
    }

protected:
    void OnInitialize() override;

private:
    class PlatformSource;
    void PlatformStatusChanged(ProcessStatus status, std::string error);

    std::unique_ptr<RemoteConfigPlatformBase> _platform;
    std::unique_ptr<PlatformSource> _source;
};

} // namespace KaltroGames::Marketing::RemoteConfig
