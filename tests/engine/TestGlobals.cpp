// The program defines the table beside its application object; the engine's tests
// define it here, with the lock created for the whole run.
#include "engine/ConversationTable.h"

ConversationTable conversationTable;

namespace {
const bool lockCreated = createTableLock();
}
