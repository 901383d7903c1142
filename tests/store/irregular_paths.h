#pragma once
// Paths that are there but are not ordinary files (a FIFO, a directory, a dangling
// link, devices and the kernel's pseudo files), made fresh for each test.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace miruka::testing {

// A FIFO that nobody writes blocks a plain open() for good: a case that still hangs
// ends the test program instead of the whole run.
class Watchdog {
public:
    Watchdog() { alarm(30); }
    ~Watchdog() { alarm(0); }
};

class SpecialFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/miruka-irregular-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        dir_ = dir;
        ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
        ASSERT_EQ(::mkdir(Path("dir").c_str(), 0700), 0);
        ASSERT_EQ(::symlink(Path("nowhere").c_str(), Path("dangling").c_str()), 0);
    }
    void TearDown() override
    {
        for (const char* name : {"fifo", "dangling", "big.log", "plain.log"}) ::unlink(Path(name).c_str());
        ::rmdir(Path("dir").c_str());
        ::rmdir(dir_.c_str());
    }
    std::string Path(const char* name) const { return dir_ + "/" + name; }

    // The paths that are there but are not ordinary files.
    std::vector<std::string> NotOrdinary() const
    {
        return {Path("fifo"), Path("dir"), "/dev/zero", "/proc/self/status", "/dev/null"};
    }

    std::string dir_;
};

}  // namespace miruka::testing
