/*
 * Characters are mapped to clip numbers, and each clip gets one QSoundEffect, created on first use
 * and kept for reuse.
 */
#include "platform/ui/KeySoundPlayer.h"

#include <QSoundEffect>
#include <QUrl>
#include <cstring>

int KeySoundResource(char ch) {
  static const char kDigits[] = "0123456789.";
  // strchr also matches the string's closing NUL, hence this check. For example, '5' sits at index
  // 5 and gives 179, and '.' at index 10 gives 184.
  if (ch != '\0') {
    if (const char* p = std::strchr(kDigits, ch)) return static_cast<int>(p - kDigits) + 174;
  }
  if (ch == 't') return 189;
  if (ch == 'w') return 188;
  return 0;
}

CKeySoundPlayer::CKeySoundPlayer() = default;
CKeySoundPlayer::~CKeySoundPlayer() = default;

QSoundEffect* CKeySoundPlayer::EffectFor(int resource) {
  auto& effect = m_effects[resource];
  if (!effect) {
    effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl(QStringLiteral("qrc:/sounds/%1.wav").arg(resource)));
  }
  return effect.get();
}

void CKeySoundPlayer::Play(int resource) {
  if (resource <= 0) return;
  // Stopping the previous effect lets a fast typist's new digit cut off the one still sounding.
  if (m_pPlaying) m_pPlaying->stop();
  m_pPlaying = EffectFor(resource);
  m_pPlaying->play();
}
