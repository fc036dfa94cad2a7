// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/LectureDuResume.h"

#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Views/Inspector/SourceDuResume.h"
#include "platform/Store/LigneLue.h"
#include "platform/Store/ModelContext.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The properties read of each row: the summarised texts, then flags, in the order of the
// summary's tables, then the rest in the order of `Autre`.
enum class Autre : qsizetype { dateIncertaine, date, motsClesEN, motsClesFR, autresLangues, identifiant, introuvable };

const QStringList& proprietesLues()
{
    static const QStringList noms = [] {
        const DescriptionDeType& type = Photo::entite();
        QStringList liste;
        for (const ResumeDuLot::ChampTexte& champ : ResumeDuLot::champsTexte())
            liste.append(type.proprietes[size_t(champ.cle)].nom);
        for (const ResumeDuLot::ChampBooleen& champ : ResumeDuLot::champsBooleens())
            liste.append(type.proprietes[size_t(champ.cle)].nom);
        using C = Photo::Cle;
        for (const C cle :
            {C::dateIsUncertain, C::dateTaken, C::tagsEN, C::tagsFR, C::autresLangues, C::identifier, C::fileIsMissing})
            liste.append(type.proprietes[size_t(cle)].nom);
        return liste;
    }();
    return noms;
}

// Whether the stored JSON array `json` holds `mot`, spelled exactly, as one of its strings; false
// when that cannot be told without decoding (`mot` holds what JSON escapes or what could be read as
// the array's own punctuation). A string that is not escaped is written as its UTF-8 bytes between
// quotes, and every quote inside a string is escaped: a quote after "[" or "," opens an element.
bool tenuALaLettre(QByteArrayView json, QByteArrayView mot)
{
    if (mot.isEmpty() || json.size() < mot.size() + 4)
        return false;
    for (const char c : mot)
        if (c == '"' || c == '\\' || c == ',' || c == '[' || c == ']' || (static_cast<unsigned char>(c) < 0x20))
            return false;
    for (qsizetype i = json.indexOf(mot); i >= 0; i = json.indexOf(mot, i + 1)) {
        const qsizetype fin = i + mot.size();
        if (i >= 2 && json[i - 1] == '"' && (json[i - 2] == '[' || json[i - 2] == ',') && fin + 1 < json.size()
            && json[fin] == '"' && (json[fin + 1] == ',' || json[fin + 1] == ']'))
            return true;
    }
    return false;
}

// The keywords shared so far, in UTF-8, made again when they change.
struct MotsEnOctets {
    QStringList mots;
    QList<QByteArray> octets;

    const QList<QByteArray>& de(const QStringList& communs)
    {
        if (communs != mots) {
            mots = communs;
            octets.clear();
            for (const QString& mot : communs)
                octets.append(mot.toUtf8());
        }
        return octets;
    }
};

// The shared value of each text field in UTF-8, made again when it changes.
struct TextesEnOctets {
    QList<QString> textes = QList<QString>(ResumeDuLot::champsTexte().size());
    QList<QByteArray> octets = QList<QByteArray>(ResumeDuLot::champsTexte().size());

    const QByteArray& de(qsizetype champ, const QString& texte)
    {
        // Compared by their data first: the shared value stays the same object from row to row.
        if (texte != textes[champ]) {
            textes[champ] = texte;
            octets[champ] = texte.toUtf8();
        }
        return octets[champ];
    }
};

// What the rows of one summary keep from one row to the next.
struct Memoire {
    MotsEnOctets motsEN;
    MotsEnOctets motsFR;
    TextesEnOctets textes;
};

// A stored row read as the summary reads a photo.
class LigneResumee final : public SourceDuResume {
public:
    LigneResumee(LigneLue& l, Memoire& m) : ligne(l), memoire(m) {}
    QString texte(qsizetype champ) const override { return ligne.valeur(champ).toString(); }
    bool texteEgal(qsizetype champ, const QString& valeur) const override
    {
        // The same bytes are the same text; other bytes may still be the same text to memeTexte.
        return ligne.octets(champ) == memoire.textes.de(champ, valeur) || memeTexte(valeur, texte(champ));
    }
    bool drapeau(qsizetype champ) const override
    {
        return ligne.valeur(ResumeDuLot::champsTexte().size() + champ).toBool();
    }
    bool dateIncertaine() const override { return autre(Autre::dateIncertaine).toBool(); }
    std::optional<QDateTime> date() const override
    {
        const QVariant& valeur = autre(Autre::date);
        return valeur.isValid() ? std::optional<QDateTime>(valeur.toDateTime()) : std::nullopt;
    }
    QStringList motsClesEN() const override { return autre(Autre::motsClesEN).toStringList(); }
    QStringList motsClesFR() const override { return autre(Autre::motsClesFR).toStringList(); }
    void garderLesMotsCommuns(QStringList& communs, bool francais) const override
    {
        // Most photos hold every shared keyword as it is written: the list is then left undecoded.
        const Autre liste = francais ? Autre::motsClesFR : Autre::motsClesEN;
        const QByteArrayView json = ligne.octets(position(liste));
        const QList<QByteArray>& mots = (francais ? memoire.motsFR : memoire.motsEN).de(communs);
        if (std::all_of(
                mots.cbegin(), mots.cend(), [&json](const QByteArray& mot) { return tenuALaLettre(json, mot); }))
            return;
        ResumeDuLot::garderCommuns(communs, autre(liste).toStringList());
    }
    QByteArray autresLangues() const override { return autre(Autre::autresLangues).toByteArray(); }
    QUuid identifiant() const override { return autre(Autre::identifiant).toUuid(); }
    bool introuvable() const override { return autre(Autre::introuvable).toBool(); }

private:
    static qsizetype position(Autre quoi)
    {
        return ResumeDuLot::champsTexte().size() + ResumeDuLot::champsBooleens().size() + qsizetype(quoi);
    }
    const QVariant& autre(Autre quoi) const { return ligne.valeur(position(quoi)); }
    LigneLue& ligne;
    Memoire& memoire;
};

// How often the walk looks whether it is to stop.
constexpr qsizetype lignesEntreDeuxQuestions = 256;

} // namespace

LectureDuResume LectureDuResume::lire(ModelContext& contexte, const QList<qint64>& lignes, const std::stop_token& jeton)
{
    LectureDuResume lecture;
    if (lignes.isEmpty()) {
        lecture.complete = true;
        return lecture;
    }
    const DescriptionDeType& type = Photo::entite();
    const QStringList& noms = proprietesLues();
    const std::vector<qint64> premiere{lignes.front()};

    Memoire memoire;
    std::optional<ResumeDuLot> resume;
    contexte.parcourirLesLignes(type, noms, premiere, [&](LigneLue& ligne) {
        resume = ResumeDuLot::commencer(LigneResumee(ligne, memoire));
        return false;
    });
    if (!resume)
        return lecture;
    resume->ids.reserve(lignes.size());

    // The other photos in the order of the table, one walk down it, each with its position.
    std::vector<std::pair<qint64, qsizetype>> positions;
    positions.reserve(size_t(lignes.size()));
    for (qsizetype i = 1; i < lignes.size(); ++i)
        positions.emplace_back(lignes[i], i);
    std::sort(positions.begin(), positions.end());
    std::vector<qint64> triees;
    triees.reserve(positions.size());
    for (const auto& [ligne, position] : positions)
        triees.push_back(ligne);
    size_t suivante = 0;
    size_t lues = 0;
    contexte.parcourirLesLignes(type, noms, triees, [&](LigneLue& ligne) {
        while (positions[suivante].first < ligne.ligne())
            ++suivante;
        const LigneResumee source(ligne, memoire);
        resume->ajouter(source);
        if (source.introuvable())
            lecture.introuvables.append(positions[suivante].second);
        ++suivante;
        ++lues;
        return lues % lignesEntreDeuxQuestions != 0 || !jeton.stop_requested();
    });
    if (jeton.stop_requested() || lues != positions.size())
        return lecture;

    // The reference's languages are noted last, as in the summary made from the objects.
    bool terminee = false;
    contexte.parcourirLesLignes(type, noms, premiere, [&](LigneLue& ligne) {
        const LigneResumee source(ligne, memoire);
        resume->terminer(source);
        if (source.introuvable())
            lecture.introuvables.append(0);
        terminee = true;
        return false;
    });
    if (!terminee)
        return lecture;
    lecture.resume = std::move(*resume);
    lecture.complete = true;
    return lecture;
}
