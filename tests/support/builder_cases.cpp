#include "builder_cases.h"

namespace pagelorn_test {

void PrintTo(const BuilderCase &c, std::ostream *os)
{
    *os << c.name;
}

TEST_P(Builders, FollowTheirTemplates)
{
    EXPECT_EQ(GetParam().build().toStdString(), GetParam().expected.toStdString());
}

} // namespace pagelorn_test
