#pragma once
// Plays the key sounds: short WAV clips compiled into the program under
// ":/sounds/<resource>.wav". A new sound replaces one still playing. Tests
// use a recording player instead.
#include <map>
#include <memory>

class QSoundEffect;

class IKeySoundPlayer {
 public:
  virtual ~IKeySoundPlayer() = default;
  virtual void Play(int resource) = 0;
};

// The WAVE resource of a queued key-sound character: "0".."9" 174..183,
// "." 184, "t" (number found) 189, "w" (number not found) 188; 0 for any
// other character, which is dropped silently.
int KeySoundResource(char ch);

class CKeySoundPlayer : public IKeySoundPlayer {
 public:
  CKeySoundPlayer();
  ~CKeySoundPlayer() override;
  void Play(int resource) override;

 private:
  QSoundEffect* EffectFor(int resource);

  std::map<int, std::unique_ptr<QSoundEffect>> m_effects;
  QSoundEffect* m_pPlaying = nullptr;
};
