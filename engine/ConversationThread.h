// One relayed conversation: the client's connection and the server's, each direction
// through its own delay queue, on a thread of its own.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ConversationTable.h"
#include "platform/platform.h"

class ConversationThread {
 public:
  ConversationThread(platform::Socket inboundSocket, platform::Socket outboundSocket,
                     const ConnectionControls* initialControls, std::wstring inboundName,
                     std::wstring outboundName);
  virtual ~ConversationThread();

  // A duplicate of the new thread's handle, or -1 (already running, or no thread).
  platform::ThreadHandle Start();
  static std::uint32_t ThreadProc(void* parameter);
  void Run();
  void Stop();
  void GetStatistics(ChannelInfo* inboundCopy, ChannelInfo* outboundCopy);
  void ApplyControls(const ConnectionControls* newControls);

  // Waits until the thread has ended, through the handle kept by Start itself, so
  // that a thread whose Start returned -1 is still waited for. Returns at once when
  // no thread was created.
  void WaitForEnd();

  // (The implementation owns everything below this line.)
};
