// TOPICS_LIST, the list of installed topics (main menu item "Темы"): in three orders (by name,
// file, question count; Left and Right switch, keeping the current topic), a row edited in
// place (Enter; a changed file name is checked), and the keys of the bar: help, a new topic,
// a trial run, installing (checking) the current topic, printing its materials, checking all
// topics, deleting one (first, through release_topic_references, whatever names its code;
// its question files stay). Leaving runs the recalculation of all results when the topics
// changed what they depend on.
#pragma once

namespace app {

void TOPICS_LIST();

}  // namespace app
