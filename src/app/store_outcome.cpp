/*
 * Maps the store's open faults and unsaved changes to exit statuses, with one message for each on
 * the caller's error stream.
 */
#include "store_outcome.h"

#include "platform/store/store.h"

namespace outrider {

std::string storeName(const std::string& option) {
    return option.empty() ? engine::Store::defaultPath().string() : option;
}

int refuseUnusableStore(const engine::Store& store, const std::string& name,
                        std::string_view command, std::ostream& err) {
    switch (store.openFault()) {
        case engine::StoreOpenFault::NotAStore:
            err << command << ": --store " << name << ": " << store.openProblem()
                << "; refused, and nothing was changed\n";
            return 2;
        case engine::StoreOpenFault::InUse:
            err << command << ": the store " << name << " is in use by another outrider program"
                << "; close it first (two programs on one store would overwrite each other's "
                   "values)\n";
            return kUnsavedStatus;
        // Other faults also give 0, so a caller that cannot work with them has to look at
        // openFault() itself, as the store command does.
        default:
            return 0;
    }
}

int saveBeforeExit(engine::Store& store, const std::string& name, std::string_view command,
                   std::ostream& err) {
    store.flush();
    // What is still pending after the flush decides the status, so the flush's own result is not
    // needed.
    const std::size_t lost = store.unsavedChanges();
    if (lost == 0) return 0;
    err << command << ": " << lost << (lost == 1 ? " change" : " changes")
        << " could not be saved to " << name << " (" << store.saveProblem() << "); they are lost\n";
    return kUnsavedStatus;
}

}  // namespace outrider
