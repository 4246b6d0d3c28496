#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the save tests share: a fresh folder per test and a way to see all of
// what is in it.

// A fresh folder of its own for each test, removed afterwards.
class SaveFolderTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string folder_;
};

// The bytes a target holds before a save that must leave it alone.
extern const std::string kOldBytes;

void WriteBytes(const std::string& path, const std::string& bytes);

// Everything below `folder`, with each link's target and each regular file's
// bytes: what a failed or killed save must leave exactly as it was, temporary
// files included.
std::vector<std::string> Contents(const std::string& folder);
