#include "app/records/results/question_shapes.h"

#include <algorithm>

#include "app/testing/question_file.h"
#include "app/testing/question_reader.h"
#include "app/testing/scoring.h"

namespace app {

TopicShape open_file_shape(int topic_questions) {
  QuestionReader& reader = question_reader();
  TopicShape shape;
  if (!reader.is_open()) return shape;
  const int count = reader.question_count();
  shape.range = std::clamp(topic_questions, 0, count);
  shape.questions.resize(static_cast<std::size_t>(count));
  for (int q = 1; q <= count; ++q) {
    QuestionShape& s = shape.questions[static_cast<std::size_t>(q - 1)];
    s.readable = reader.read(q, ReportMode::silent);
    s.variants = reader.layout().variants;
    s.correct = reader.layout().correct;
    if (s.readable && s.variants == 1)
      s.typed_answer = correct_typed_answer(reader.layout().line(reader.layout().variant_start[1]));
  }
  return shape;
}

TopicShape topic_shape(const TopicFields& topic, int topic_questions) {
  if (!OPEN_TOPIC_QUESTIONS(topic)) return {};
  TopicShape shape = open_file_shape(topic_questions);
  CLOSE_QUESTION_FILE();
  return shape;
}

}  // namespace app
