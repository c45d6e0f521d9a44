// One relayed conversation: the client's connection and the server's, each direction
// through its own delay queue, on a thread of its own.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "engine/ConversationTable.h"
#include "engine/Random.h"
#include "engine/Relaxed.h"
#include "engine/WTQueue.h"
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

  // The readiness wait the relay uses; tests replace it to force its failures.
  using ReadinessWait = int (*)(platform::Readiness* entries, int count, long microseconds,
                                int* error);
  static ReadinessWait readinessWait;

 private:
  bool createQueues();
  bool stopping() const { return !running || stopRequested; }
  void endOnError();
  void endClosed();

  Relaxed<bool> running;        // set by Run; cleared by Run and by Stop
  Relaxed<bool> stopRequested;  // set by Stop, so that a Stop before Run is never lost
  ChannelInfo outbound;  // up and counters: written by the relay; downTicks: by GetStatistics
  ChannelInfo inbound;
  // controls and the creation of the queues, so that ApplyControls and Run's start
  // exclude each other; a leaf lock held for a few instructions, never while waiting.
  std::mutex controlsMutex;
  ConnectionControls controls;
  Relaxed<WTQueue*> inToOutQueue;  // written by the relay only, once
  Relaxed<WTQueue*> outToInQueue;
  Random random;  // both queues draw from it, on the relay thread only
  Relaxed<platform::ThreadHandle> ownThread;  // the thread's own handle; written by Start
  // Poked by Stop so that the relay's wait ends at once; 0 when none could be had, and
  // then each wait is bounded instead. Set by the constructor only.
  const platform::Socket waker;
};
