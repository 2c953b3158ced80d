// What the topics list asks of the records room about a topic: its item analysis (which reads
// the students' protocols) and its regrade (which rewrites their protocols and results). The
// question bank does not reach the records room, so both go through the session's hooks,
// which the shell installs at start-up.
#pragma once

namespace app {

// With a hook installed, shows the analysis of the topic at QLS's list position `position`
// and returns true; false when none is installed.
bool show_topic_analysis(int position);

// With a hook installed, regrades the topic at QLS's list position `position` and returns
// true; false when none is installed.
bool regrade_topic(int position);

}  // namespace app
