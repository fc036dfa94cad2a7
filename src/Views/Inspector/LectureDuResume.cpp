// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/LectureDuResume.h"

#include "Models/Records/Photo.h"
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
        for (const C cle : {C::dateIsUncertain, C::dateTaken, C::tagsEN, C::tagsFR, C::autresLangues, C::identifier,
                 C::fileIsMissing})
            liste.append(type.proprietes[size_t(cle)].nom);
        return liste;
    }();
    return noms;
}

// A stored row read as the summary reads a photo.
class LigneResumee final : public SourceDuResume {
public:
    explicit LigneResumee(LigneLue& l) : ligne(l) {}
    QString texte(qsizetype champ) const override { return ligne.valeur(champ).toString(); }
    bool drapeau(qsizetype champ) const override { return ligne.valeur(ResumeDuLot::champsTexte().size() + champ).toBool(); }
    bool dateIncertaine() const override { return autre(Autre::dateIncertaine).toBool(); }
    std::optional<QDateTime> date() const override
    {
        const QVariant& valeur = autre(Autre::date);
        return valeur.isValid() ? std::optional<QDateTime>(valeur.toDateTime()) : std::nullopt;
    }
    QStringList motsClesEN() const override { return autre(Autre::motsClesEN).toStringList(); }
    QStringList motsClesFR() const override { return autre(Autre::motsClesFR).toStringList(); }
    QByteArray autresLangues() const override { return autre(Autre::autresLangues).toByteArray(); }
    QUuid identifiant() const override { return autre(Autre::identifiant).toUuid(); }
    bool introuvable() const override { return autre(Autre::introuvable).toBool(); }

private:
    const QVariant& autre(Autre quoi) const
    {
        return ligne.valeur(ResumeDuLot::champsTexte().size() + ResumeDuLot::champsBooleens().size() + qsizetype(quoi));
    }
    LigneLue& ligne;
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

    std::optional<ResumeDuLot> resume;
    contexte.parcourirLesLignes(type, noms, premiere, [&](LigneLue& ligne) {
        resume = ResumeDuLot::commencer(LigneResumee(ligne));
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
        const LigneResumee source(ligne);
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
        const LigneResumee source(ligne);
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
