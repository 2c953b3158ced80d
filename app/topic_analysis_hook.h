// The item analysis of a topic, as the topics list opens it: through the session's hook,
// which the shell installs at start-up (the analysis reads the students' protocols, which
// the question bank does not reach).
#pragma once

namespace app {

// With a hook installed, shows the analysis of the topic at QLS's list position `position`
// and returns true; false when none is installed.
bool show_topic_analysis(int position);

}  // namespace app
