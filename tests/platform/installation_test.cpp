// The file of a closed installation: what it means, when it is trusted, and the environment
// a closed installation gives the program.
#include "platform/installation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/cp866.h"
#include "platform/rights.h"
#include "tests/harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(InstallationFile, SettingsDataDirectoriesAndTeachers) {
  const platform::InstallationFile f = platform::parse_installation_file(
      "# закрытая установка\n"
      "ZUL = /srv/zul/данные \r\n"
      "\n"
      "ZUL=/srv/zul/old\n"
      "  ZUL_TEACHERS=zul-teachers\n"
      "ZUL_MANAGER_KEY=Tайный=ключ\n"
      "ZUL_PRINTER=lp:lab");
  EXPECT_TRUE(f.errors.empty()) << f.errors.front();
  EXPECT_EQ(f.data_dirs, (std::vector<std::string>{std::string("/srv/zul/данные"_cp), "/srv/zul/old"}));
  EXPECT_EQ(f.teachers, "zul-teachers");
  ASSERT_NE(f.setting("ZUL_MANAGER_KEY"), nullptr);
  EXPECT_EQ(*f.setting("ZUL_MANAGER_KEY"), std::string("Tайный=ключ"_cp)) << "the first = splits";
  EXPECT_EQ(*f.setting("ZUL_PRINTER"), "lp:lab");
  EXPECT_EQ(f.setting("ZUL_TESTING_KEY"), nullptr);
}

TEST(InstallationFile, EveryLineItCannotMeanIsAnErrorWithItsNumber) {
  const struct {
    const char* text;
    const char* error;  // UTF-8, the start of the first error
  } cases[] = {
      {"ZUL=/d\nZUL_DATA=/x\n", "строка 2: неизвестная настройка ZUL_DATA"},
      {"ZUL=/d\nLD_PRELOAD=/x.so\n", "строка 2: неизвестная настройка LD_PRELOAD"},
      {"ZUL=/d\nZUL_TEACHERS\n", "строка 2: нет знака \"=\""},
      {"ZUL=/d\nZUL_MANAGER_KEY=\n", "строка 2: пустое значение ZUL_MANAGER_KEY"},
      {"ZUL=data\n", "строка 1: каталог данных должен быть полным путем"},
      {"ZUL=/d\nZUL_TEACHERS=a\nZUL_TEACHERS=b\n", "строка 3: настройка дана второй раз: ZUL_TEACHERS"},
      {"# only a comment\n", "не назван ни один каталог данных"},
      {"", "не назван ни один каталог данных"},
      {"ZUL_COLORS=mono\nZUL=/d\n", "строка 1: неизвестная настройка ZUL_COLORS"},
  };
  for (const auto& c : cases) {
    const platform::InstallationFile f = platform::parse_installation_file(c.text);
    ASSERT_FALSE(f.errors.empty()) << c.text;
    EXPECT_EQ(platform::cp866_to_utf8(f.errors.front()).rfind(c.error, 0), 0u)
        << c.text << " gave " << platform::cp866_to_utf8(f.errors.front());
  }
}

TEST(InstalledEnvironment, TheFileGivesWhatReachesTheDataTheUserOnlyHisScreen) {
  const platform::InstallationFile f =
      platform::parse_installation_file("ZUL=/srv/a\nZUL=/srv/b\nZUL_MANAGER_KEY=OTHER\n");
  auto process = std::make_unique<platform::MapEnvironment>();
  process->vars = {{"ZUL", "/home/student/fake"},       {"ZUL_MANAGER_KEY", "HACK"},
                   {"ZUL_TESTING_KEY", "HACK"},          {"ZUL_PRINTER", "/srv/a/PERS.DAT"},
                   {"ZUL_MEMORY_KB", "1"},               {"ZUL_COLORS", "mono"},
                   {"ZUL_SOUND", "off"},                 {"ZUL_PRINT_ENCODING", "cp866"}};
  const auto env = platform::make_installed_environment(f, std::move(process));
  EXPECT_EQ(env->get("ZUL"), "/srv/a");
  EXPECT_EQ(platform::setting(*env, platform::settings::kManagerKey), "OTHER");
  EXPECT_EQ(platform::setting(*env, platform::settings::kTestingKey), "DUNKEL") << "the built-in key";
  EXPECT_EQ(platform::setting(*env, platform::settings::kPrinter), "");
  EXPECT_EQ(platform::setting(*env, platform::settings::kMemoryKb), "16384");
  EXPECT_EQ(env->get("ZUL_COLORS"), "mono");
  EXPECT_EQ(env->get("ZUL_SOUND"), "off");
  EXPECT_EQ(env->get("ZUL_PRINT_ENCODING"), "cp866");
}

// Only a file nobody but root can have written is trusted, and only with every directory
// above it root's alone.
class RootOwnedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another owner";
    fs::permissions(scratch_.path(), fs::perms(0755));
    dir_ = scratch_.path() / "opt";
    fs::create_directory(dir_);
    fs::permissions(dir_, fs::perms(0755));
    file_ = dir_ / "zul.conf";
    std::ofstream(file_) << "ZUL=/srv/data\n";
    fs::permissions(file_, fs::perms(0644));
  }
  std::optional<std::string> read() {
    why_.clear();
    return platform::read_root_owned_file(file_.string(), platform::kInstallationFileLimit, why_);
  }
  harness::ScratchDir scratch_{"zul-install-"};
  fs::path dir_, file_;
  std::string why_;
};

TEST_F(RootOwnedFile, IsReadWhenRootAloneWritesIt) {
  EXPECT_EQ(read(), "ZUL=/srv/data\n") << platform::cp866_to_utf8(why_);
  const platform::FoundInstallation found = platform::find_installation(dir_.string() + "/", true);
  ASSERT_TRUE(found.closed) << platform::cp866_to_utf8(found.refusal);
  EXPECT_TRUE(found.closed->runner_is_teacher) << "root";
}

TEST_F(RootOwnedFile, AnyOtherWriterOrALinkIsRefused) {
  fs::permissions(file_, fs::perms(0664));
  EXPECT_FALSE(read()) << "group may write";
  fs::permissions(file_, fs::perms(0644));
  ASSERT_EQ(::chown(file_.c_str(), 60001, 0), 0);
  EXPECT_FALSE(read()) << "owned by another user";
  ASSERT_EQ(::chown(file_.c_str(), 0, 0), 0);
  fs::permissions(dir_, fs::perms(0775));
  EXPECT_FALSE(read()) << "its directory writable by a group";
  EXPECT_NE(platform::cp866_to_utf8(why_).find("Каталог файла установки"), std::string::npos);
  fs::permissions(dir_, fs::perms(0755));
  const fs::path real = dir_ / "real.conf";
  fs::rename(file_, real);
  fs::create_symlink(real, file_);
  EXPECT_FALSE(read()) << "a link";
  fs::remove(file_);
  EXPECT_FALSE(read()) << "missing";
  const platform::FoundInstallation found = platform::find_installation(dir_.string() + "/", true);
  EXPECT_FALSE(found.closed);
  EXPECT_NE(platform::cp866_to_utf8(found.refusal).find("только в закрытой установке"), std::string::npos);
  EXPECT_FALSE(platform::find_installation(dir_.string() + "/", false).closed) << "an open installation";
  EXPECT_TRUE(platform::find_installation(dir_.string() + "/", false).refusal.empty());
}

// The program's own directory open to all and sticky (as /tmp): root's file there is root's,
// but any user can put his own help, forms and descriptors beside it (and, where the system
// lets him link to others' files, the program and its zul.conf themselves). Above it a
// sticky directory is no harm.
TEST_F(RootOwnedFile, ItsOwnDirectoryStickyForAllIsRefused) {
  fs::permissions(dir_, fs::perms(01777));
  EXPECT_FALSE(read()) << "beside it anyone puts his own files";
  EXPECT_NE(platform::cp866_to_utf8(why_).find("Каталог файла установки"), std::string::npos);
  fs::permissions(dir_, fs::perms(0755));
  fs::permissions(scratch_.path(), fs::perms(01777));
  EXPECT_EQ(read(), "ZUL=/srv/data\n") << platform::cp866_to_utf8(why_);
}

TEST_F(RootOwnedFile, AFileWithAnErrorRefusesTheStart) {
  std::ofstream(file_) << "ZUL=/srv/data\nZUL_MANAGR_KEY=X\n";
  const platform::FoundInstallation found = platform::find_installation(dir_.string() + "/", true);
  EXPECT_FALSE(found.closed);
  EXPECT_NE(platform::cp866_to_utf8(found.refusal).find("строка 2: неизвестная настройка ZUL_MANAGR_KEY"),
            std::string::npos)
      << platform::cp866_to_utf8(found.refusal);
}

}  // namespace
