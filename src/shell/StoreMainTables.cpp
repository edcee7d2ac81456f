#include "shell/StoreMainTables.h"

#include "store/DataDictionary.h"

namespace agendix::shell {

bool StoreMainTables::open() {
    // Holidays is among them because the scheduler tick looks up holiday exceptions: opened there,
    // another station's lock at that moment would halt the program.
    for (const store::TableDef* def : {&store::clipboardTable(), &store::configurationTable(), &store::scheduleTable(),
                                       &store::scriptingTable(), &store::windowLookupTable(),
                                       &store::holidaysTable()}) {
        if (!access_.openTable(*def)) {
            release();
            return false;
        }
        held_.push_back(def);
    }
    return true;
}

void StoreMainTables::release() {
    for (const store::TableDef* def : held_) {
        access_.releaseTable(*def);
    }
    held_.clear();
}

}  // namespace agendix::shell
