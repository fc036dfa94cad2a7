// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <memory>
#include <vector>

class ModelContext;
class Photo;

// The values a batch application may change on one photo, taken before it (for its undo) and after
// its save (for its redo): 19 texts, 4 flags, 3 keyword lists, the date taken and the encoded sheets
// of the other languages. Each value sits at the row of its property in the fixed tables below,
// which name a getter and a setter of Photo, so that capture and restore are walks over the tables
// and a restored value reaches the photo's observers as any edit does. The values but the keyword
// lists are packed in one block (one allocation per snapshot, whatever their number), read back
// only when a restore needs them: a step of 100,000 photos is let go in a few hundred thousand
// frees, not millions. Main thread.
struct EtatAvantLot {
    template <class T>
    struct Propriete {
        T (Photo::*lire)() const;
        void (Photo::*poser)(const T&);
    };
    using ProprieteTexte = Propriete<QString>;
    using ProprieteBooleenne = Propriete<bool>;
    using ProprieteListe = Propriete<QStringList>;

    // titre, titreFR, captionEN, captionFR, contextNote, primaryCategory, secondaryCategory, genre,
    // sourceNumerique, lieuPrecis, city, region, country, codePays, restrictions, pseudonym, credit,
    // source, copyright.
    [[nodiscard]] static const QList<ProprieteTexte>& clesTextes();
    // modelRelease, propertyRelease, editorialOnly, dateIsUncertain.
    [[nodiscard]] static const QList<ProprieteBooleenne>& clesBooleens();
    // tagsEN, tagsFR, manualTags.
    [[nodiscard]] static const QList<ProprieteListe>& clesListes();

    // The values held, one bit each: the texts from bit 0 in the order of clesTextes(), then the
    // flags, the keyword lists, the date taken and the sheets of the other languages.
    static constexpr int premierBooleen = 19;
    static constexpr int premiereListe = 23;
    static constexpr int bitDeLaDate = 26;
    static constexpr int bitDesAutresLangues = 27;
    static constexpr quint32 tousLesChamps = (quint32(1) << 28) - 1;

    quint32 champs = tousLesChamps;
    // The values of `champs` but the keyword lists, packed: the end of each value's bytes (a quint32
    // a bit, in bit order, counted from the end of that table), then the bytes of each value held,
    // in bit order: a text in UTF-8, a flag as one byte, the date as its milliseconds since the
    // epoch in UTC (none: no byte; an invalid date: one byte), the sheets as their bytes. Empty:
    // nothing held.
    QByteArray valeurs;
    // The keyword lists held, in the order of clesListes(), as the photo held them (their data
    // shared with it); empty when not held.
    std::array<QStringList, 3> listes;

    // Room for the packed values of many snapshots, in large pieces: they are let go in a few frees,
    // not one a snapshot, and taking them leaves no holes in the heap between other allocations.
    // The snapshots laid here must not outlive it.
    class Reserve {
    public:
        // `taille` bytes, laid after those taken before.
        char* place(qsizetype taille);

    private:
        std::vector<std::unique_ptr<char[]>> pieces;
        char* suivante = nullptr;
        qsizetype libres = 0;
    };

    // Reads the values of `champs` of the photo; changes nothing. Their block is laid in `reserve`
    // when given, else on the heap.
    [[nodiscard]] static EtatAvantLot capturer(
        const Photo& photo, quint32 champs = tousLesChamps, Reserve* reserve = nullptr);
    // The values of `avant` the photo now holds with another value, and only those: after an edit,
    // what it changed (`champs` says which), packed as small as that.
    [[nodiscard]] static EtatAvantLot capturerLesChangements(
        const Photo& photo, const EtatAvantLot& avant, Reserve* reserve = nullptr);
    // Writes the values held back into the photo, `autresLangues` only when its bytes differ; only
    // those of `seulement` among them when given.
    void restaurerDans(Photo& photo, quint32 seulement = tousLesChamps) const;
    // The values held here that `autre` does not hold, or holds with another value.
    [[nodiscard]] quint32 champsDifferents(const EtatAvantLot& autre) const;
    // Writes each snapshot back into the photo of `contexte` with its identifier (one fetch for the
    // whole map; photos gone are skipped), `autresLangues` only when its bytes differ, then saves
    // the context once. Returns the save's result.
    static bool restaurer(const QHash<QUuid, EtatAvantLot>& etats, ModelContext& contexte);

    friend bool operator==(const EtatAvantLot&, const EtatAvantLot&) = default;
};
