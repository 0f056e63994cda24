#pragma once
// A Polish word divided into syllables the way a first reader divides it for
// reading by syllables ("ko-tek", "pił-ka", "sio-stra").
//
// The rules, in order:
//
// - A syllable per vowel: a ą e ę i o ó u y (either case).
// - "ch", "cz", "dz", "dź", "dż", "rz", "sz" are one consonant and are never
//   divided.
// - "i" after a consonant and before a vowel only softens the consonant and
//   is no syllable of its own: "dzie-ci", "nie-bo", "pio-sen-ka", "Ma-ria",
//   "li-nii". An "i" that starts the word or follows a vowel is a vowel:
//   "i-gła", "kra-i-na", "szy-i".
// - "au" and "eu" at the start of a word are one vowel ("au-to",
//   "Eu-ro-pa"); inside a word they are two ("na-u-ka", "Ma-te-usz",
//   "mu-ze-um").
// - Two vowels side by side belong to two syllables ("po-e-ta").
// - Between two vowels, one consonant goes to the next syllable ("ko-tek",
//   "mu-cha"). Of two or more, the last one goes on and the others stay
//   ("pił-ka", "kot-ka", "kacz-ka", "jabł-ko", "okien-ko"), except that:
//   - a consonant followed by r, rz, l or ł goes on with it, when it is
//     not itself one of m n l ł r rz j ("ze-bra", "do-bry", "ma-sło",
//     "pa-trzy", "ta-bli-ca"), and so do k, t and ch followed by w
//     ("ła-twy", "po-chwa-ła", but "niedź-wiedź", "Jad-wi-ga"); then an s,
//     ś or sz before the pair goes on too ("sio-stra", "lu-stro");
//   - c, s or z followed by j goes on with it ("ko-la-cja", "wer-sja").
//   A nasal after a consonant does not take it along: "ok-no", "ręcz-nik",
//   "wios-na".
// - Consonants before the first vowel belong to the first syllable, those
//   after the last vowel to the last.
// - A word without a vowel ("w", "z", "pst") is one syllable.
// - Anything that is not a letter (digits, "=", "+", a hyphen, punctuation)
//   is no consonant: it stays with the syllable before it, or the first one
//   when it starts the word ("ko-tek." keeps its full stop on "tek.").
//   Letters on either side of it are divided separately ("bia-ło-czer-wo-ny"
//   with its hyphen kept on "ło-").
//
// Where the rules stop being sure: words with a prefix are divided as if
// they had none ("po-dzie-lić" for "pod-zie-lić", "ro-zejś-cie" for
// "roz-ejś-cie", "o-dzież"), and "rz" or "dz" spelling two sounds
// ("mar-znąć", "od-zew") is read as one; "au"/"eu" inside a borrowed word
// ("Pau-li-na") come out as two vowels; foreign letters other than the
// Polish vowels (é, ü) count as consonants. Where school practice allows
// more than one division of a cluster (also "sios-tra", "o-kno",
// "wio-sna", "li-ście"), one is chosen above and kept consistently.

#include <QString>
#include <QStringList>

namespace zd {

// The syllables of the word in order: joined, they give the word back
// exactly, letter case included ("Kotek" gives "Ko", "tek"). An empty word
// gives no syllables.
QStringList splitSyllables(const QString &word);

} // namespace zd
