#pragma once
// Where typed digits go to be read aloud. The main frame installs itself
// as the sink when key sounds exist; without a sink nothing is queued.

class IKeySoundSink {
 public:
  virtual ~IKeySoundSink() = default;
  // Queues one character; answers false when key sounds are off.
  virtual bool QueueKeySound(char ch) = 0;
};

void SetKeySoundSink(IKeySoundSink* sink);
IKeySoundSink* GetKeySoundSink();
// Hands the character to the sink when there is one.
bool QueueKeySound(char ch);
