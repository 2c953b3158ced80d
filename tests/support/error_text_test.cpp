#include "support/error_text.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/cp866.h"

namespace {

// The error table of the DOS texts, row by row as the users know it.
const std::map<int, std::string_view> kDosTexts = {
    {1, "Неверная функция ДОС"_cp},
    {2, "Не найден файл"_cp},
    {3, "Маршрут не найден"_cp},
    {4, "Слишком много открытых файлов"_cp},
    {5, "Отказано в доступе к файлу"_cp},
    {6, "Недопустимый файловый канал"_cp},
    {8, "Мало памяти для программы"_cp},
    {12, "Неверный код  доступа к файлам"_cp},  // two blanks after "код"
    {15, "Недопустимый номер дисковода"_cp},
    {16, "Удаление текущего каталога"_cp},
    {17, "Переименование на разных д/в"_cp},
    {19, "Диск только для чтения"_cp},
    {39, "Нет места на диске"_cp},
    {100, "Ошибка чтения диска"_cp},
    {101, "Ошибка записи на диск"_cp},
    {102, "Файлу не присвоено имя"_cp},
    {103, "Файл не открыт"_cp},
    {104, "Файл не открыт для ввода"_cp},
    {105, "Файл не открыт для вывода"_cp},
    {106, "Неверный числовой формат"_cp},
    {150, "Диск защищен от записи"_cp},
    {151, "Неизвестный модуль"_cp},
    {152, "Дисковод не готов"_cp},
    {153, "Неопознанная команда"_cp},
    {154, "Ошибка в исходных данных"_cp},
    {155, "Неверная структура запроса к диску "_cp},  // with a trailing blank
    {156, "Ошибка установки головок на диске"_cp},
    {157, "Неизвестный тип носителя"_cp},
    {158, "Сектор не найден"_cp},
    {159, "Кончилась бумага на принтере"_cp},
    {160, "Ошибка записи на устройство"_cp},
    {161, "Ошибка чтения с устройства"_cp},
    {162, "Сбой аппаратуры"_cp},
    {200, "Деление на ноль"_cp},
    {201, "Ошибка границ"_cp},
    {202, "Переполнение стека"_cp},
    {203, "Переполнение дин. памяти"_cp},
    {204, "Недействительная ссылка"_cp},
    {205, "Переполнение п/з"_cp},
    {206, "Исчезновение порядка п/з"_cp},
    {207, "Недопустимая операция п/з"_cp},
    {208, "Не установлена подсистема оверлеев"_cp},
    {209, "Ошибка чтения оверлейного файла"_cp},
    {255, "Прерывание по Ctrl-Break"_cp},
};

// The program's own texts beside them: a name the program makes found to be a link or a FIFO.
const std::map<int, std::string_view> kOwnTexts = {
    {120, "Ссылка или канал вместо файла"_cp},
};

TEST(ErrorText, EveryCodeGivesItsRowOrQuestionMarks) {
  for (int code = 1; code <= 65535; ++code) {
    std::string text = "???";
    for (const auto* table : {&kDosTexts, &kOwnTexts})
      if (const auto it = table->find(code); it != table->end()) text = it->second;
    ASSERT_EQ(support::ERROR_TEXT(static_cast<std::uint16_t>(code)), "(" + std::to_string(code) + ") " + text)
        << code;
  }
  EXPECT_EQ(support::ERROR_TEXT(0), "");
  EXPECT_EQ(support::error_text_table().size(), kDosTexts.size() + kOwnTexts.size());
}

TEST(ErrorText, TextsFitInSeventyNineCharacters) {
  // The limit covers the whole message, including the prefix: "(208) " already takes 6 of the 79
  // characters.
  for (const auto& row : support::error_text_table())
    EXPECT_LE(support::ERROR_TEXT(row.code).size(), 79u) << row.code;
}

}  // namespace
