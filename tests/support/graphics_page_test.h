// The fixture the screen tests start from: a scripted backend installed, the
// graphics page as start-up leaves it, and the buttons' corners filled in.
#pragma once
#include <gtest/gtest.h>

#include "support/scripted_backend.h"
#include "toolkit/buttons.h"

namespace qvtest {

class GraphicsPageTest : public ::testing::Test {
 protected:
  ScriptedBackend backend;
  BackendScope scope{backend};

  void SetUp() override {
    enter_graphics();
    qv::Button_data();
  }
};

}  // namespace qvtest
