// The one way a conversation is ended, by housekeeping and by the engine's stop alike.
#pragma once

#include "engine/ConversationTable.h"

// Stops the relay, shuts down both sockets (so a call blocked on either returns), waits
// until the relay's thread has ended, closes both sockets and deletes the
// ConversationThread. The caller holds tableLock and then updates the slot itself.
void EndConversation(ConversationEntry& entry);
