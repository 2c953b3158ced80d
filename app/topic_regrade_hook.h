// The regrade of a topic, as the topics list asks for it: through the session's hook, which
// the shell installs at start-up (the regrade rewrites the students' protocols and results,
// which the question bank does not reach).
#pragma once

namespace app {

// With a hook installed, regrades the topic at QLS's list position `position` and returns
// true; false when none is installed.
bool regrade_topic(int position);

}  // namespace app
