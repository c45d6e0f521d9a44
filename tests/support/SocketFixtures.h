// Everything the socket tests share: helpers, scoped sockets, echo and sink servers, a
// flooding client.
#pragma once

#include "tests/support/EchoServer.h"
#include "tests/support/Flooder.h"
#include "tests/support/ScopedSocket.h"
#include "tests/support/SinkServer.h"
#include "tests/support/SocketTestHelpers.h"
