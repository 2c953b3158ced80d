#include "platform/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/cp866.h"
#include "platform/platform.h"

namespace {

namespace settings = platform::settings;

TEST(SystemEnvironment, ValuesArriveAsCp866) {
  auto env = platform::make_system_environment();
  ::setenv("ZUL_ENV_TEST", "/данные/Тест", 1);
  EXPECT_EQ(env->get("ZUL_ENV_TEST"), std::string("/данные/Тест"_cp));
  ::setenv("ZUL_ENV_TEST", "", 1);
  EXPECT_EQ(env->get("ZUL_ENV_TEST"), std::string());
  ::unsetenv("ZUL_ENV_TEST");
  EXPECT_EQ(env->get("ZUL_ENV_TEST"), std::nullopt);
}

TEST(Setting, ValueOrBuiltInDefault) {
  platform::MapEnvironment env;
  EXPECT_EQ(platform::setting(env, settings::kManagerKey), "LAMPOR");
  EXPECT_EQ(platform::setting(env, settings::kTestingKey), "DUNKEL");
  EXPECT_EQ(platform::setting(env, settings::kSound), "on");
  env.vars["ZUL_MANAGER_KEY"] = "";  // empty counts as unset
  EXPECT_EQ(platform::setting(env, settings::kManagerKey), "LAMPOR");
  env.vars["ZUL_MANAGER_KEY"] = "OTHER1";
  EXPECT_EQ(platform::setting(env, settings::kManagerKey), "OTHER1");
  EXPECT_EQ(platform::setting(env, settings::kDataDir), "");
}

TEST(PlatformScope, InstallsAndRestoresNested) {
  EXPECT_FALSE(platform::has_current());
  EXPECT_THROW(platform::current(), std::logic_error);
  platform::Platform outer, inner;
  {
    platform::PlatformScope a(outer);
    EXPECT_EQ(&platform::current(), &outer);
    {
      platform::PlatformScope b(inner);
      EXPECT_EQ(&platform::current(), &inner);
    }
    EXPECT_EQ(&platform::current(), &outer);
  }
  EXPECT_FALSE(platform::has_current());
}

}  // namespace
