#pragma once
// What a test needs of the machine that the web build lacks.
//
// Tests that start the munchora3d program or fork a child: the web build's suites run under Node,
// where neither is possible, so there these tests skip with this one reason (the native suites run
// them). Use as the first statement of the test (or of a fixture's SetUp).
#include <gtest/gtest.h>

#include "platform/host.h"

#define MUNCHORA_SKIP_WITHOUT_PROCESSES()                                                          \
  if (!::mu::host::CanStartProcesses())                                                            \
  GTEST_SKIP() << "starts another process, which this build cannot (the native suites run it)"

// Tests that need a second thread (SDL's dummy audio driver mixes on its own thread): the web
// build has no threads, so there they skip too (the browser's audio needs none and is covered by
// the browser smoke test).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define MUNCHORA_SKIP_WITHOUT_THREADS() GTEST_SKIP() << "needs threads, which this build has not (the native suites run it)"
#else
#define MUNCHORA_SKIP_WITHOUT_THREADS() static_cast<void>(0)
#endif
