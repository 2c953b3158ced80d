// school_data: makes a data directory of a school at size (tools/school_fill.h) with the
// program's own engine, to measure and to try the program on many students.
//
//   school_data PROGRAM_DIR DATA_DIR [STUDENTS]
//
// STUDENTS: 1 .. 16380, default 16380; 99 topics and 20 subjects. Above the default limit of
// students the directory's PERS.LIM holds the number. The grades are computed by the
// program's recalculation at the end. DATA_DIR must not exist: the directory is built beside
// it and renamed to it at the end, so an existing directory is never touched.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "app/databases.h"
#include "app/records/results/recalculation.h"
#include "app/records/students/student_limit.h"
#include "app/session.h"
#include "app/shell/open_databases.h"
#include "app/shell/program_state.h"
#include "app/workstation_flags.h"
#include "db/open.h"
#include "platform/cp866.h"
#include "support/fatal.h"
#include "tools/demo_machine.h"
#include "tools/school_fill.h"
#include "ui/toolkit_state.h"

namespace {

namespace fs = std::filesystem;

std::string dir_text(const fs::path& p) { return platform::utf8_to_cp866(p.string()) + "/"; }

void build(const fs::path& program_dir, const fs::path& data_dir, const tools::SchoolSize& size) {
  if (size.students > app::kDefaultStudentLimit)
    std::ofstream(data_dir / "PERS.LIM") << size.students << "\r\n";
  tools::HeadlessMachine machine = tools::headless_machine(platform::make_system_clock()->now());
  ui::ToolkitState machine_state(*machine.platform);
  machine_state.runtime().file_mode = 0x42;  // as the program opens its files
  tools::FailingReporter reporter;
  app::ProgramState program;
  app::Session& session = program.session();
  session.program_dir = dir_text(program_dir);
  session.data_dir = dir_text(data_dir);
  session.student_limit = app::read_student_limit(session.data_dir).limit;
  try {
    app::open_flag_file(session.test_flag, session.data_dir, app::kTestFlagName);
    app::open_application_databases(session, program.databases());
    tools::fill_school(program.databases(), data_dir.string() + "/", size);
    session.recalculation = true;
    app::RECALC();
  } catch (const support::ProgramExit& e) {
    db::CLOSE_ALL();
    throw tools::Failure{platform::cp866_to_utf8(e.message)};
  } catch (...) {
    db::CLOSE_ALL();
    throw;
  }
  db::CLOSE_ALL();
  session.test_flag.close();
}

}  // namespace

int main(int argc, char** argv) {
  tools::SchoolSize size;
  if (argc == 4) {
    try {
      size.students = std::stoi(argv[3]);
    } catch (const std::exception&) {
      size.students = 0;
    }
  }
  if ((argc != 3 && argc != 4) || size.students < 1 || size.students > app::kMostStudents) {
    std::cerr << "usage: school_data PROGRAM_DIR DATA_DIR [STUDENTS: 1.." << app::kMostStudents << "]\n";
    return 2;
  }
  const fs::path program_dir = fs::absolute(argv[1]);
  const fs::path target = fs::absolute(argv[2]);
  std::error_code ec;
  if (fs::exists(target, ec) || ec) {
    std::cerr << "school_data: " << target.string() << " exists already; it is left as it is\n";
    return 1;
  }
  const fs::path building = target.string() + ".building-" + std::to_string(std::random_device{}());
  if (!fs::create_directories(building, ec)) {
    std::cerr << "school_data: " << building.string() << ": " << ec.message() << "\n";
    return 1;
  }
  try {
    build(program_dir, building, size);
    fs::rename(building, target);
    std::cout << "school in " << target.string() << ": " << size.topics << " topics, " << size.subjects
              << " subjects, " << size.students << " students\n";
    return 0;
  } catch (const tools::Failure& f) {
    std::cerr << "school_data: " << f.text << "\n";
  } catch (const std::exception& e) {
    std::cerr << "school_data: " << e.what() << "\n";
  }
  fs::remove_all(building, ec);
  return 1;
}
