// OpenGL for tests: one hidden 930 x 524 window with a compatibility context, shared by every test
// of a process, and an off-screen target drawn with the logical screen's projection.
//
// Without a display (run the tests under xvfb-run) the tests of a GlTest fixture fail, never skip.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/picture.h"

// Opens the shared window on the first call and makes its context current. Returns the reason
// when that failed, an empty text when the context is ready.
const std::string& open_gl_test_context();

// Fixture for tests that draw: each test fails at once when there is no GL context. A fixture
// that derives from it checks HasFatalFailure() after GlTest::SetUp() before touching GL.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// A framebuffer object with an RGBA texture (stored blue-first, as the game's render target is),
// bound for drawing while it lives, with the logical screen's conventions: origin top-left, y
// growing downward, default blending on, colour white.
class OffscreenTarget {
public:
    explicit OffscreenTarget(int width = 930, int height = 524);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    void clear(float red, float green, float blue, float alpha);
    // The pixels of a rectangle in logical coordinates, rows top to bottom.
    Picture read(int x, int y, int width, int height) const;
    Picture read() const { return read(0, 0, width_, height_); }

    // For code that draws into the manager's render target: the target's texture and framebuffer.
    unsigned texture() const { return texture_; }
    unsigned framebuffer() const { return framebuffer_; }

private:
    int width_, height_;
    unsigned texture_ = 0, framebuffer_ = 0;
};

// A GlTest that draws into an off-screen target of its own, made for each test and cleared to
// opaque black. A derived fixture that holds GL objects releases them before calling TearDown.
class OffscreenTest : public GlTest {
protected:
    void SetUp() override;
    void TearDown() override { target.reset(); }

    std::unique_ptr<OffscreenTarget> target;
};
