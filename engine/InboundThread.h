// The engine's listener: accepts clients on the inbound port, connects each to the
// server and admits the pair into the conversation table; also the user-interface
// thread's housekeeping of the table and the engine's stop.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/ConversationTable.h"
#include "engine/LinkControls.h"
#include "platform/platform.h"

class InboundThread {
 public:
  // Copies globalSettings (under tableLock): later changes reach only the next listener.
  InboundThread();
  // Only after the thread has ended (EndListener), or when none was started.
  virtual ~InboundThread();
  InboundThread(const InboundThread&) = delete;
  InboundThread& operator=(const InboundThread&) = delete;

  // A duplicate of the new thread's handle for the caller, or -1 (already running, or
  // no thread). The thread's own handle stays in the object for EndListener.
  platform::ThreadHandle Start();
  static std::uint32_t ThreadProc(void* parameter);
  void Run();

  // User-interface thread, once per monitor tick: copies every conversation's live
  // statistics into the table and removes conversations that have been down too long.
  void CollectStatistics();
  // User-interface thread: admits nobody more, tells every conversation to stop, waits,
  // then ends every conversation left. Blocks for about 2 s (empty table) or 11 s.
  void Stop();
  // The owner's end of the listener, before deleting it: clears running, closes the
  // listening socket so a blocked accept returns, and waits until the thread has ended.
  void EndListener();

  // The listening socket while one is held, else 0; tests that listen on port 0 learn
  // the port from it.
  platform::Socket ListenSocket() const { return listenSocket.load(); }
  // Why the thread ended without listening: the system's error number from creating,
  // binding or listening on the socket; 0 while it listens or before it has tried.
  int ListenError() const { return listenError.load(); }
  // The port it listens on, or tried to: the low 16 bits of the copied sourcePort.
  std::uint16_t ListenPort() const { return std::uint16_t(sourcePort); }

 private:
  bool ServeClient(platform::Socket client, std::uint32_t clientAddress,
                   std::uint16_t clientPort);
  void Admit(platform::Socket client, std::uint32_t clientAddress, std::uint16_t clientPort,
             platform::Socket server);
  // Exactly once, whoever comes first: the owner's end, the thread's exit, the destructor.
  void CloseListenSocket();

  std::int32_t sourcePort = 0;
  std::array<std::uint8_t, 4> destIP{};
  std::int32_t destPort = 0;
  ConnectionControls controls;
  platform::ThreadHandle threadHandle = -1;  // the thread's own handle
  std::uint32_t threadId = 0;
  std::atomic<platform::Socket> listenSocket{0};  // written by the listener's thread
  std::atomic<int> listenError{0};                // written by the listener's thread
  // Set by Start, cleared by Stop and EndListener (user-interface thread); polled by
  // the listener, and read under tableLock right before each admission.
  std::atomic<bool> running{false};
};
