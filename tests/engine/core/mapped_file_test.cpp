/*
 * Checks that a MappedFile shows a file's exact bytes, tells an empty file from one that can't be
 * opened, and passes its mapping on when moved.
 */
#include "engine/core/mapped_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace {

std::string text_of(const MappedFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.bytes().data()), file.bytes().size());
}

TEST(MappedFile, HoldsTheFilesBytes)
{
    TempDir dir;
    // The length is given because a plain literal would end at the zero byte, after 3 of the 9
    // characters.
    dir.write("bank.dat", std::string("PNG\0bytes", 9));
    MappedFile file(dir / "bank.dat");
    ASSERT_TRUE(file.is_open());
    EXPECT_EQ(text_of(file), std::string("PNG\0bytes", 9));
}

TEST(MappedFile, AnEmptyFileOpensWithNoBytes)
{
    TempDir dir;
    dir.write("empty.dat", "");
    MappedFile file(dir / "empty.dat");
    EXPECT_TRUE(file.is_open());
    EXPECT_TRUE(file.bytes().empty());
}

TEST(MappedFile, WhatCannotBeMappedIsNotOpen)
{
    TempDir dir;
    // The second path exists but is a directory, which must fail just as a missing file does.
    for (const std::string& path : {dir / "missing.dat", std::string(dir.path())}) {
        SCOPED_TRACE(path);
        MappedFile file(path);
        EXPECT_FALSE(file.is_open());
        EXPECT_TRUE(file.bytes().empty());
    }
}

TEST(MappedFile, MovingHandsOverTheMapping)
{
    TempDir dir;
    dir.write("bank.dat", "abc");
    MappedFile first(dir / "bank.dat");
    MappedFile second = std::move(first);
    EXPECT_FALSE(first.is_open());
    EXPECT_EQ(text_of(second), "abc");
    // Assigns into an object that was moved from, which must be able to take a mapping again.
    first = std::move(second);
    EXPECT_EQ(text_of(first), "abc");
}

}  // namespace
