/*
 * One process-wide sink pointer, null until set; while it is null, QueueKeySound answers false.
 */
#include "platform/ui/KeySound.h"

namespace {
IKeySoundSink* g_sink = nullptr;
}

void SetKeySoundSink(IKeySoundSink* sink) { g_sink = sink; }
IKeySoundSink* GetKeySoundSink() { return g_sink; }
bool QueueKeySound(char ch) { return g_sink ? g_sink->QueueKeySound(ch) : false; }
