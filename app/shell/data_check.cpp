#include "app/shell/data_check.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/forms.h"
#include "app/records/students/pending_deletion.h"
#include "app/records/students/student_limit.h"
#include "app/records/subjects/subject_load.h"
#include "app/shell/link_findings.h"
#include "app/shell/record_findings.h"
#include "app/testing/topic_record.h"
#include "app/variables.h"
#include "db/dat_check.h"
#include "db/descriptor.h"
#include "db/form_check.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "support/fatal.h"
#include "support/file_access.h"
#include "support/number_agreement.h"
#include "support/strings.h"

namespace app {
namespace {

// Every message the engine gives while the check reads, kept instead of shown.
class KeptMessages final : public support::ErrorReporter {
 public:
  KeptMessages() : scope_(*this) {}
  void fatal(std::string_view m) override { messages.emplace_back(m); }
  void warning(std::string_view m) override { messages.emplace_back(m); }
  std::vector<std::string> messages;

 private:
  support::ErrorReporterScope scope_;
};

constexpr std::string_view kReinstall = "переустановите программу: этот файл входит в её поставку"_cp;

class Check {
 public:
  Check(std::string_view program_dir, std::string_view data_dir) : program_(program_dir), data_(data_dir) {}

  Findings run() {
    list_data_directory();
    check_descriptor<ServVars>("SERV");
    check_descriptor<TmkVars>("TMK");
    read_grades();
    read_topics();
    read_subjects();
    read_students();
    append(grade_findings(disk_));
    append(link_findings(disk_));
    append(protocol_findings(disk_, names_in("*.PRT")));
    check_journals();
    check_set_aside_journals();
    check_pending_deletion();
    check_forms();
    return std::move(out_);
  }

 private:
  void append(Findings more) { out_.insert(out_.end(), more.begin(), more.end()); }

  // The descriptor of `name` into `layout` and its variables resolved; false, with the
  // finding, when either fails.
  template <class Vars>
  bool read_layout(std::string_view name, db::DBFILE& layout, Vars& vars) {
    KeptMessages kept;
    layout.DEFNAME = program_ + std::string(name);
    layout.DATNAME = data_ + std::string(name);
    if (db::read_descriptor(layout)) vars = Vars(layout);
    if (kept.messages.empty()) return true;
    out_.push_back({std::string(name) + ".DEF",
                    std::string("описатель в каталоге программы испорчен или не подходит к ней: "_cp) +
                        kept.messages.front(),
                    std::string(kReinstall), true});
    return false;
  }

  template <class Vars>
  void check_descriptor(std::string_view name) {
    db::DBFILE layout;
    Vars vars;
    read_layout(name, layout, vars);
  }

  // The records of `name`.DAT judged with its descriptor, each live one given to `live`
  // with the layout's buffer holding it; nothing when the descriptor is not usable.
  template <class Vars, class Live>
  std::optional<db::DatCheck> read_records(std::string_view name, std::uint32_t limit, Live live) {
    db::DBFILE layout;
    Vars vars;
    if (!read_layout(name, layout, vars)) return std::nullopt;
    db::DatCheck c =
        db::check_dat(layout, layout.DATNAME + ".DAT", limit, [&](std::uint32_t h, const std::uint8_t* r) {
          std::copy(r, r + layout.RECLEN, layout.record());
          live(h, layout, vars);
        });
    add_dat_findings(std::string(name) + ".DAT", layout, c, limit, out_);
    return c;
  }

  // Whether the records were there to judge (a missing file has none, and is read).
  static bool was_read(const std::optional<db::DatCheck>& c) { return c && !c->special && c->error == 0; }

  void read_grades() {
    std::vector<std::pair<GradeRow, std::uint32_t>> rows;
    const auto c = read_records<OcVars>("OC", db::kMaxRecords,
                                        [&](std::uint32_t h, const db::DBFILE& f, const OcVars& v) {
                                          rows.push_back({{v.ZC.get(f), v.ZMP.get(f)}, h});
                                        });
    disk_.grades_read = was_read(c);
    disk_.grades_damaged = c && c->damaged();
    // The scale's order: ascending minimum, equal ones by physical number.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first.minimum < b.first.minimum; });
    for (const auto& r : rows) disk_.grades.push_back(r.first);
  }

  void read_topics() {
    const auto c =
        read_records<QlsVars>("QLS", kMaxTopics, [&](std::uint32_t h, const db::DBFILE&, const QlsVars&) {
          disk_.live_topics.insert(static_cast<int>(h));
        });
    disk_.topics_read = was_read(c);
    if (c) disk_.deleted_topics.insert(c->deleted.begin(), c->deleted.end());
  }

  void read_subjects() {
    const auto c = read_records<KatVars>(
        "KAT", kMaxSubjects, [&](std::uint32_t h, const db::DBFILE& f, const KatVars& v) {
          SubjectOnDisk s{h, support::trimmed(v.KN.get(f)), v.KKT.get(f), {}};
          for (std::size_t i = 0; i < s.topics.size(); ++i) s.topics[i] = v.KTC[i].get(f);
          disk_.subjects.push_back(std::move(s));
        });
    disk_.subjects_read = was_read(c);
  }

  void read_students() {
    const StudentLimitSetting setting =
        names_in(kStudentLimitFileName).empty() ? StudentLimitSetting{} : read_student_limit(data_);
    if (!setting.warning.empty())
      out_.push_back({std::string(kStudentLimitFileName),
                      std::string("в первой строке не предел студентов (число от 1 до "_cp) +
                          std::to_string(kMostStudents) + std::string("): программа принимает предел "_cp) +
                          std::to_string(kDefaultStudentLimit),
                      std::string("напишите в первой строке предел студентов или удалите файл"_cp)});
    const auto c = read_records<PersVars>(
        "PERS", static_cast<std::uint32_t>(setting.limit),
        [&](std::uint32_t h, const db::DBFILE& f, const PersVars& v) {
          StudentOnDisk st{
              h, support::trimmed(v.P3.get(f)) + " " + support::trimmed(v.P6.get(f)), v.PCK.get(f), {}};
          for (std::size_t i = 0; i < v.PTC.size(); ++i)
            if (v.PTR[i].get(f) != 0 || v.PTD[i].get(f) != 0) st.result_topics.push_back(v.PTC[i].get(f));
          disk_.students.push_back(std::move(st));
        });
    disk_.students_read = was_read(c);
  }

  // The data directory's files, listed once for every kind the check looks for (a kind
  // looked for on its own would be one more pass over the whole directory).
  void list_data_directory() {
    std::vector<platform::DirEntry> entries;
    platform::find_files(data_ + "*.*", entries);
    for (const platform::DirEntry& e : entries)
      if (!e.directory) files_.push_back(e.name);
  }

  // The names of the data directory's files matching `mask`.
  std::vector<std::string> names_in(std::string_view mask) const {
    std::vector<std::string> names;
    for (const std::string& name : files_)
      if (platform::match_dos_mask(name, mask)) names.push_back(name);
    return names;
  }

  // A journal holds nothing unless a write was stopped in it; it belongs beside its record
  // file, and is one of the program's own files (a link or a device in its place is not).
  void check_journals() {
    for (const std::string& name : names_in("*.JRN")) {
      const std::string dat = name.substr(0, name.size() - 4) + ".DAT";
      const std::string path = data_ + dat;
      platform::File journal;
      std::uint64_t size = 0;
      const int code = journal.open(data_ + name, platform::Access::read);
      if (code == platform::dos::kNotPlainFile) {
        out_.push_back({name, std::string("это не обычный файл, а ссылка, устройство или канал"_cp),
                        std::string("удалите его: программа заведёт журнал заново"_cp)});
      } else if (!platform::file_exists(path) && !platform::directory_exists(path) &&
                 !platform::special_file(path)) {
        out_.push_back({name, std::string("журнал файла "_cp) + dat + std::string(", которого нет"_cp),
                        std::string("удалите журнал"_cp)});
      } else if (code == platform::dos::kOk && journal.size(size) == platform::dos::kOk && size != 0) {
        out_.push_back({name,
                        std::string("в журнале осталась незаконченная запись файла "_cp) + dat + " (" +
                            support::counted(static_cast<std::int64_t>(size), support::words::kBytes) + ")",
                        std::string("её допишет в файл первая программа, которая его откроет; если это "
                                    "сообщение повторяется, когда ни одна станция не работает, сохраните "
                                    "копию журнала и удалите его"_cp)});
      }
    }
  }

  // Entries the opening of a file set aside as not its own: the program wants none of them.
  void check_set_aside_journals() {
    for (const std::string& name : names_in("*.JRX")) {
      const std::string dat = name.substr(0, name.size() - 4) + ".DAT";
      out_.push_back({name,
                      std::string("отложенные записи журнала, сделанные не для "_cp) + dat +
                          std::string(": в файл они не внесены"_cp),
                      std::string("если данные в "_cp) + dat +
                          std::string(" в порядке, удалите этот файл; иначе восстановите "_cp) + dat +
                          std::string(" из резервной копии"_cp)});
    }
  }

  // A deletion of a subject or of students that a stop cut short.
  void check_pending_deletion() {
    const std::string name(kPendingDeletionName);
    if (names_in(name).empty() || !platform::file_exists(data_ + name)) return;
    out_.push_back({name, std::string("удаление предмета или студентов прервано на полпути"_cp),
                    std::string("запустите программу в режиме менеджера (mgrstart): она доведёт удаление "
                                "до конца"_cp)});
  }

  void check_forms() {
    for (const std::string_view form : kProgramForms) {
      const std::string file = std::string(form) + ".TBL";
      const std::optional<db::FormDamage> damage = db::judge_form_file(program_ + file);
      if (!damage)
        out_.push_back(
            {file, std::string("файла формы нет в каталоге программы"_cp), std::string(kReinstall), true});
      else if (damage->fault != db::FormFault::none)
        out_.push_back({file, std::string("файл формы испорчен: "_cp) + db::form_damage_text(*damage),
                        std::string(kReinstall), true});
    }
  }

  std::string program_, data_;
  DataOnDisk disk_;
  Findings out_;
  std::vector<std::string> files_;  // the data directory's, listed once
};

}  // namespace

Findings check_data_directory(std::string_view program_dir, std::string_view data_dir) {
  return Check(program_dir, data_dir).run();
}

}  // namespace app
