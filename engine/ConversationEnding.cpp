// Ending a conversation: never by force, and its objects freed only once its thread is gone.
#include "engine/ConversationEnding.h"

#include "engine/ConversationThread.h"

void EndConversation(ConversationEntry& entry) {
  ConversationThread* thread = entry.thread;
  if (thread == nullptr) return;
  thread->Stop();
  platform::shutdownBoth(entry.inbound.channelSocket);
  platform::shutdownBoth(entry.outbound.channelSocket);
  // Through the thread's own handle: a thread whose Start returned -1 may still run.
  thread->WaitForEnd();
  platform::closeSocket(entry.inbound.channelSocket);
  platform::closeSocket(entry.outbound.channelSocket);
  delete thread;
}
