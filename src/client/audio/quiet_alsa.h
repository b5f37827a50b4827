#pragma once
// ALSA's library writes its own diagnostics to stderr while SDL probes for a sound card
// ("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'" and seven more lines on a
// machine with none). SDL already turns the failure into one error text of its own, which the
// audio backend reports once, so those lines only look like faults where nothing is wrong.
//
// A QuietAlsa drops ALSA's lines for its lifetime (the device probe and open) and gives ALSA
// back its own printer after, so that anything ALSA says while sound plays still shows. It
// reaches the ALSA that SDL loaded, if SDL loaded one: nothing is linked or loaded for it.
namespace client {

class QuietAlsa {
public:
    QuietAlsa();
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* library_ = nullptr;
};

}  // namespace client
