// A fixture for drawing tests: a recording display opened at 1024 x 768 with the drawing state
// at its plain values (no transform, white, opaque, alpha blending, no font); the default
// backend is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "platform/gfx.h"
#include "platform/gfx_record.h"

namespace platform {

class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rec = InstallRecordingBackend();
    SetTransform(0, 1, 1);
    SetHandle(0, 0);
    SetOrigin(0, 0);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetBlend(ALPHABLEND);
    SetMaskColor(0, 0, 0);
    SetImageFont(nullptr);
    AutoMidHandle(false);
  }
  void TearDown() override {
    SetImageFont(nullptr);
    SetRenderBackend(nullptr);
  }

  std::shared_ptr<RecordingBackend> rec;
};

}  // namespace platform
