#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/syslib/shared_library.h"

namespace {

// A library that opens: the C maths library, which every process here has.
constexpr const char* kPresent = "libm.so.6";
constexpr const char* kMissing = "libstuntline-no-such-library.so.0";

TEST(SharedLibrary, OpensOnFirstUseAndFindsItsFunctions) {
  sl::SharedLibrary& lib = sl::SharedLibrary::named(kPresent);
  EXPECT_EQ(&lib, &sl::SharedLibrary::named(kPresent)) << "one object per library";
  std::string why;
  EXPECT_TRUE(lib.available(why)) << why;
  auto* cosine = reinterpret_cast<double (*)(double)>(lib.symbol("cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

TEST(SharedLibrary, AMissingLibraryIsReportedWithoutEndingTheRun) {
  sl::SharedLibrary& lib = sl::SharedLibrary::named(kMissing);
  std::string why;
  EXPECT_FALSE(lib.available(why));
  EXPECT_NE(why.find(kMissing), std::string::npos) << why;
  // Asked again (a second feature starting), it answers the same without retrying.
  std::string again;
  EXPECT_FALSE(lib.available(again));
  EXPECT_EQ(again, why);
  // A background opening leaves the failure to the first use.
  { sl::BackgroundOpen early(lib); }
  SUCCEED() << "the process is still running";
}

TEST(SharedLibraryDeathTest, ACallThatFindsNoLibraryOrFunctionEndsTheProgramNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(sl::SharedLibrary::named(kMissing).symbol("anything"), testing::ExitedWithCode(127),
              "cannot open libstuntline-no-such-library");
  EXPECT_EXIT(sl::SharedLibrary::named(kPresent).symbol("stuntline_no_such_function"),
              testing::ExitedWithCode(127), "libm.so.6 has no function stuntline_no_such_function");
}

// An object with static storage made before the first library call: at exit
// it is destroyed after everything made later, and still calls a library, as
// the desktop notifier does when it lets go of its last notification.
struct CallsALibraryAtExit {
  ~CallsALibraryAtExit() {
    auto* cosine = reinterpret_cast<double (*)(double)>(sl::SharedLibrary::named(kPresent).symbol("cos"));
    std::printf("cos(0) at exit: %g\n", cosine(0.0));
    std::fflush(stdout);
  }
};

TEST(SharedLibraryDeathTest, LibrariesStayCallableWhileTheProgramEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs this test alone, from a fresh start: the holder is made
  // before the registry of libraries is.
  EXPECT_EXIT(
      {
        static CallsALibraryAtExit holder;
        sl::SharedLibrary::named(kPresent).symbol("sin");
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
