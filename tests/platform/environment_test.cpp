/*
 * Checks how settings are read from the environment and how the current platform is installed.
 * Values pass through a built-in default, used when a variable is unset or empty, and for settings
 * with a fixed choice of words also when the word is unknown. Such words are reported apart from
 * the reading, so a wrong value does no more than bring the default and a message. Most tests use
 * a map as the environment, which keeps the real one out.
 */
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
  // At this level an empty variable and an unset one still differ: the first gives an empty
  // string, the second nullopt. Only setting() treats them alike.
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

TEST(Setting, WordsInAnyCaseElseTheDefault) {
  // Known words come back in lower case, so callers can compare them directly. An unknown one
  // gives the default: "loud" becomes "on" and "koi8-r" becomes "utf-8", while the default for
  // colours is the empty word.
  const struct {
    const settings::Setting& setting;
    const char* value;  // nullptr: unset
    const char* word;
  } cases[] = {
      {settings::kColors, nullptr, ""},
      {settings::kColors, "MONO", "mono"},
      {settings::kColors, "8", "8"},
      {settings::kColors, "bogus", ""},
      {settings::kSound, "Off", "off"},
      {settings::kSound, "loud", "on"},
      {settings::kSound, "", "on"},
      {settings::kPrintEncoding, "CP866", "cp866"},
      {settings::kPrintEncoding, "koi8-r", "utf-8"},
  };
  for (const auto& c : cases) {
    platform::MapEnvironment env;
    if (c.value) env.vars[c.setting.name] = c.value;
    EXPECT_EQ(platform::setting_word(env, c.setting), c.word)
        << c.setting.name << "=" << (c.value ? c.value : "(unset)");
  }
}

TEST(Setting, UnknownValuesAreReportedOneMessageEach) {
  platform::MapEnvironment env;
  env.vars["ZUL_SOUND"] = "OFF";
  env.vars["ZUL_PRINT_ENCODING"] = "";
  env.vars["ZUL_MANAGER_KEY"] = "any text";
  // None of these is worth a message: a known word in capitals, an empty value that counts as
  // unset, and a key, which may be any text.
  EXPECT_TRUE(platform::unknown_settings(env).empty());

  env.vars["ZUL_COLORS"] = "bogus";
  env.vars["ZUL_SOUND"] = "громко"_cp;
  env.vars["ZUL_PRINT_ENCODING"] = "koi8-r";
  const std::vector<std::string> messages = platform::unknown_settings(env);
  // Three of the four variables now hold unknown words; the key still gives no message. The
  // default is named at the end of a message only when it is not empty, so the one for ZUL_COLORS
  // ends without it.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0],
            "Непонятное значение переменной ZUL_COLORS=bogus (можно: 16, 8, mono); "
            "взято значение по умолчанию"_cp);
  EXPECT_EQ(messages[1],
            "Непонятное значение переменной ZUL_SOUND=громко (можно: on, off, yes, no, 1, 0); "
            "взято значение по умолчанию on"_cp);
  EXPECT_EQ(messages[2],
            "Непонятное значение переменной ZUL_PRINT_ENCODING=koi8-r (можно: utf-8, utf8, "
            "cp866); взято значение по умолчанию utf-8"_cp);
}

TEST(PlatformScope, InstallsAndRestoresNested) {
  EXPECT_FALSE(platform::has_current());
  // Asking for the platform with none installed throws, so a forgotten scope shows at once.
  EXPECT_THROW(platform::current(), std::logic_error);
  platform::Platform outer, inner;
  {
    platform::PlatformScope a(outer);
    EXPECT_EQ(&platform::current(), &outer);
    {
      platform::PlatformScope b(inner);
      EXPECT_EQ(&platform::current(), &inner);
    }
    // Leaving the inner scope brings back the outer platform, not an empty state, so a scope can
    // be used inside code that already runs under another.
    EXPECT_EQ(&platform::current(), &outer);
  }
  EXPECT_FALSE(platform::has_current());
}

}  // namespace
