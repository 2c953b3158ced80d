// The shapes of a topic's questions (answer_replay.h) as the file stands now, read through the
// installed question reader.
#pragma once

#include "app/records/results/answer_replay.h"
#include "app/testing/topic_fields.h"

namespace app {

// The shape of the reader's open file for a topic of `topic_questions` questions: every
// question read silently, the range as the test takes it (the topic's count, at most the
// file's).
TopicShape open_file_shape(int topic_questions);

// Opens the topic's question file (OPEN_TOPIC_QUESTIONS, its warnings), takes its shape and
// closes it; an empty shape when it cannot be opened.
TopicShape topic_shape(const TopicFields& topic, int topic_questions);

}  // namespace app
