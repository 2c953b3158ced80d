// Deleting a topic, as the topics list does it: whatever the results room keeps under the
// topic's code is let go of first, through the session's hook, which the shell installs at
// start-up.
#pragma once

namespace app {

// With a hook installed, runs it for the topic of this code and says whether the topic's
// record may go (false: the user gave up, the topic stays). With none installed nothing else
// names topics: true.
bool release_topic_references(int code);

}  // namespace app
