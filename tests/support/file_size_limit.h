// While it lives, a write that would make a file of this process larger than the limit fails with
// EFBIG, as a write fails on a full disk: the write call itself fails, part way through a file.
// The signal that would end the process meanwhile is ignored.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        limited_ = getrlimit(RLIMIT_FSIZE, &old_limit_) == 0;
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{bytes, old_limit_.rlim_max};
        limited_ = limited_ && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~ScopedFileSizeLimit()
    {
        if (limited_)
            setrlimit(RLIMIT_FSIZE, &old_limit_);
        std::signal(SIGXFSZ, old_handler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    // False when the limit could not be set: a test then has nothing to try.
    bool limited() const { return limited_; }

private:
    rlimit old_limit_{};
    void (*old_handler_)(int) = SIG_DFL;
    bool limited_ = false;
};

// What the action prints on standard output while files cannot grow beyond the limit (which must
// leave room for what it prints: the capture is a file too).
template <typename Action>
std::string printed_under_file_size_limit(rlim_t bytes, Action&& action)
{
    testing::internal::CaptureStdout();
    {
        ScopedFileSizeLimit limit(bytes);
        EXPECT_TRUE(limit.limited());
        action();
    }
    return testing::internal::GetCapturedStdout();
}
