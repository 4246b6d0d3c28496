// The app's tests run its dialogs without the application's start-up, which
// is where the program registers its resources: they are registered here,
// before the first test.

#include <gtest/gtest.h>

#include "platform/afx.h"
#include "res/scrivel_resources.h"

namespace {

class ScrivelResourcesRegistered : public testing::Environment {
public:
    void SetUp() override { AfxSetResourceTable(ScrivelResources()); }
};

[[maybe_unused]] testing::Environment* const kRegistered =
    testing::AddGlobalTestEnvironment(new ScrivelResourcesRegistered);

}  // namespace
