#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Table-driven checks of the text builders: each row calls a builder with a
// row's fields and gives the exact text it must return. A test file lists its
// rows with INSTANTIATE_TEST_SUITE_P(Group, Builders, ::testing::Values(...)).
namespace pagelorn_test {

struct BuilderCase
{
    const char *name;
    std::function<QString()> build;
    QString expected;
};

// Names the row in failure messages instead of dumping its bytes.
void PrintTo(const BuilderCase &c, std::ostream *os);

class Builders : public ::testing::TestWithParam<BuilderCase>
{
};

} // namespace pagelorn_test
