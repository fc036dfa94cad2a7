// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Langues/LangueDuTexte.h"

#include "Models/Langues/VocabulaireAnglais.h"
#include "Models/Texte/Caracteres.h"
#include "platform/Language/ReconnaisseurDeLangue.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace LangueDuTexte {
namespace {

// The recogniser's best hypothesis must reach this probability.
constexpr double seuilDeConfiance = 0.65;

std::atomic<const ReconnaisseurDeLangue*> reconnaisseurChoisi{nullptr};

const ReconnaisseurDeLangue& reconnaisseur()
{
    const ReconnaisseurDeLangue* choisi = reconnaisseurChoisi.load();
    return choisi != nullptr ? *choisi : ReconnaisseurDeLangue::systeme();
}

// Calls `f` on each code point of the text until it returns true; tells whether it did.
template <class F>
bool unPointOu(const QString& texte, F&& f)
{
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t point = texte.at(i).unicode();
        if (QChar::isHighSurrogate(point) && i + 1 < n && texte.at(i + 1).isLowSurrogate()) {
            point = QChar::surrogateToUcs4(texte.at(i), texte.at(i + 1));
            ++i;
        }
        if (f(point))
            return true;
    }
    return false;
}

// The text without its first character.
QString sansLePremier(const QString& texte)
{
    const QList<QStringView> liste = caracteres(texte);
    if (liste.isEmpty())
        return {};
    return texte.mid(liste.first().size());
}

// Unicode's full lower-case mapping, the same in every locale, in composed form.
QString enMinuscules(const QString& texte)
{
    if (texte.isEmpty())
        return texte;
    const auto* source = reinterpret_cast<const UChar*>(texte.utf16());
    const auto taille = int32_t(texte.size());
    UErrorCode erreur = U_ZERO_ERROR;
    const int32_t requis = u_strToLower(nullptr, 0, source, taille, "", &erreur);
    if (erreur != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(erreur))
        return texte.toLower().normalized(QString::NormalizationForm_C);
    QString minuscules(requis, Qt::Uninitialized);
    erreur = U_ZERO_ERROR;
    u_strToLower(reinterpret_cast<UChar*>(minuscules.data()), requis, source, taille, "", &erreur);
    if (U_FAILURE(erreur))
        return texte.toLower().normalized(QString::NormalizationForm_C);
    return minuscules.normalized(QString::NormalizationForm_C);
}

QSet<QString> ensemble(std::initializer_list<QString> mots)
{
    return QSet<QString>(mots.begin(), mots.end());
}

const QSet<QString>& motsMarqueursDe(MetadataLanguage langue)
{
    static const QSet<QString> aucun;
    const auto& table = motsMarqueurs();
    const auto it = table.find(langue);
    return it == table.end() ? aucun : *it;
}

// The text converted from Traditional to Simplified Chinese; none when the conversion cannot be
// made. A transliterator may not be shared between threads: each thread makes its own.
std::optional<QString> enChinoisSimplifie(const QString& texte)
{
    thread_local std::unique_ptr<icu::Transliterator> transformation;
    thread_local bool essaye = false;
    if (!essaye) {
        essaye = true;
        UErrorCode erreur = U_ZERO_ERROR;
        transformation.reset(
            icu::Transliterator::createInstance(icu::UnicodeString(u"Hant-Hans"), UTRANS_FORWARD, erreur));
        if (U_FAILURE(erreur))
            transformation.reset();
    }
    if (!transformation)
        return std::nullopt;
    icu::UnicodeString chaine(reinterpret_cast<const UChar*>(texte.utf16()), int32_t(texte.size()));
    transformation->transliterate(chaine);
    if (chaine.isBogus())
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(chaine.getBuffer()), chaine.length());
}

std::optional<MetadataLanguage> confirmee(
    const std::optional<MetadataLanguage>& reconnue, const QString& texte, const QList<MetadataLanguage>& attendues)
{
    if (!reconnue)
        return std::nullopt;
    if (*reconnue != MetadataLanguage::allemand && *reconnue != MetadataLanguage::espagnol)
        return reconnue;
    if (attendues.contains(*reconnue) || aDesMotsMarqueurs(texte, *reconnue))
        return reconnue;
    return std::nullopt;
}

} // namespace

const QList<std::pair<QString, MetadataLanguage>>& languesReconnues()
{
    static const QList<std::pair<QString, MetadataLanguage>> table{
        {u"en"_s, MetadataLanguage::anglais},
        {u"fr"_s, MetadataLanguage::francais},
        {u"de"_s, MetadataLanguage::allemand},
        {u"es"_s, MetadataLanguage::espagnol},
        {u"zh-Hans"_s, MetadataLanguage::chinois},
    };
    return table;
}

const QMap<MetadataLanguage, QSet<QString>>& motsMarqueurs()
{
    static const QMap<MetadataLanguage, QSet<QString>> table{
        {MetadataLanguage::espagnol,
            ensemble({u"el"_s, u"la"_s, u"las"_s, u"los"_s, u"en"_s, u"con"_s, u"y"_s, u"un"_s, u"una"_s, u"unos"_s,
                u"unas"_s, u"por"_s, u"para"_s, u"al"_s, u"del"_s, u"que"_s, u"sobre"_s, u"entre"_s, u"desde"_s,
                u"hacia"_s, u"durante"_s, u"junto"_s, u"cerca"_s, u"bajo"_s, u"tras"_s, u"se"_s, u"su"_s, u"sus"_s,
                u"es"_s, u"son"_s, u"está"_s, u"están"_s, u"muy"_s, u"más"_s})},
        {MetadataLanguage::allemand,
            ensemble({u"der"_s, u"die"_s, u"das"_s, u"den"_s, u"dem"_s, u"des"_s, u"und"_s, u"mit"_s, u"im"_s, u"am"_s,
                u"ein"_s, u"eine"_s, u"einer"_s, u"einem"_s, u"einen"_s, u"von"_s, u"vom"_s, u"bei"_s, u"beim"_s,
                u"auf"_s, u"zum"_s, u"zur"_s, u"vor"_s, u"über"_s, u"unter"_s, u"nach"_s, u"neben"_s, u"während"_s,
                u"aus"_s, u"ist"_s, u"sind"_s, u"sich"_s, u"nicht"_s, u"zwischen"_s, u"hinter"_s, u"gegen"_s, u"bis"_s,
                u"durch"_s, u"ohne"_s, u"um"_s})},
    };
    return table;
}

const QSet<QString>& articlesAmbigus()
{
    static const QSet<QString> table = ensemble(
        {u"der"_s, u"die"_s, u"das"_s, u"ein"_s, u"eine"_s, u"el"_s, u"la"_s, u"los"_s, u"las"_s, u"un"_s, u"una"_s});
    return table;
}

const QSet<QString>& motsOutilsAnglais()
{
    static const QSet<QString> table = ensemble({u"the"_s, u"of"_s, u"and"_s, u"with"_s, u"at"_s, u"on"_s, u"near"_s,
        u"during"_s, u"from"_s, u"by"_s, u"for"_s, u"to"_s, u"is"_s, u"are"_s, u"was"_s, u"were"_s, u"his"_s, u"her"_s,
        u"their"_s, u"its"_s, u"over"_s, u"into"_s, u"between"_s, u"behind"_s, u"along"_s, u"across"_s, u"after"_s,
        u"before"_s, u"this"_s, u"these"_s, u"those"_s, u"while"_s, u"who"_s, u"which"_s, u"through"_s, u"around"_s});
    return table;
}

const QSet<char32_t>& exemptionsDuTestTraditionnel()
{
    static const QSet<char32_t> table = [] {
        QSet<char32_t> points;
        for (const char32_t point : u"藉俱乾著阪苎菸摺吒後徵夥姊於箝麴跤麽"_s.toUcs4())
            points.insert(point);
        return points;
    }();
    return table;
}

QStringList mots(const QString& texte)
{
    const QString compose = texte.normalized(QString::NormalizationForm_C);
    QStringList resultat;
    QString courant;
    for (const QStringView caractere : caracteres(compose)) {
        if (u_hasBinaryProperty(UChar32(premierPoint(caractere)), UCHAR_ALPHABETIC)) {
            courant += caractere;
        } else if (!courant.isEmpty()) {
            resultat.push_back(courant);
            courant.clear();
        }
    }
    if (!courant.isEmpty())
        resultat.push_back(courant);
    return resultat;
}

std::optional<MetadataLanguage> reconnaitre(const QString& texte)
{
    const bool ideogrammes = contientDesIdeogrammes(texte);
    if (longueur(texte) <= (ideogrammes ? 1 : 2))
        return std::nullopt;

    const auto& table = languesReconnues();
    QStringList codes;
    for (const auto& [code, langue] : table)
        codes.push_back(code);
    const QList<HypotheseDeLangue> hypotheses
        = reconnaisseur().hypotheses(enMinuscules(texte), codes, int(table.size()));
    if (hypotheses.isEmpty())
        return std::nullopt;

    const auto meilleure = std::max_element(hypotheses.cbegin(), hypotheses.cend(),
        [](const HypotheseDeLangue& a, const HypotheseDeLangue& b) { return a.probabilite < b.probabilite; });
    if (!(meilleure->probabilite >= seuilDeConfiance))
        return std::nullopt;
    for (auto it = hypotheses.cbegin(); it != hypotheses.cend(); ++it) {
        if (it != meilleure && it->probabilite >= meilleure->probabilite)
            return std::nullopt;
    }

    const auto trouvee = std::find_if(
        table.cbegin(), table.cend(), [&](const auto& entree) { return entree.first == meilleure->langue; });
    if (trouvee == table.cend())
        return std::nullopt;
    const MetadataLanguage langue = trouvee->second;
    if (langue == MetadataLanguage::chinois && (!ideogrammes || nEstPasDuChinoisSimplifie(texte)))
        return std::nullopt;
    return langue;
}

std::optional<MetadataLanguage> langue(const QString& texte)
{
    return langue(texte, {});
}

std::optional<MetadataLanguage> langue(const QString& texte, const QList<MetadataLanguage>& attendues)
{
    const QString nettoye = texte.trimmed();
    return confirmee(reconnaitre(nettoye), nettoye, attendues);
}

bool sembleEtranger(const QString& texte)
{
    const QString nettoye = texte.trimmed();
    if (nettoye.isEmpty())
        return false;
    return contientDesIdeogrammes(nettoye) || aDesMotsMarqueurs(nettoye, MetadataLanguage::allemand)
        || aDesMotsMarqueurs(nettoye, MetadataLanguage::espagnol);
}

MotsMarqueurs compterMotsMarqueurs(const QString& texte, MetadataLanguage langue)
{
    if (!motsMarqueurs().contains(langue))
        return {};
    const QSet<QString>& marqueurs = motsMarqueursDe(langue);
    QSet<QString> trouves;
    const QStringList liste = mots(texte);
    for (qsizetype i = 0; i < liste.size(); ++i) {
        const QString& mot = liste.at(i);
        const QString minuscule = enMinuscules(mot);
        const bool enMinuscule = minuscule == mot;
        if (enMinuscule && motsOutilsAnglais().contains(minuscule))
            return {0, true};
        if (!marqueurs.contains(minuscule))
            continue;
        if (enMinuscule) {
            trouves.insert(minuscule);
            continue;
        }
        // A capital counts only on the article that opens the text, and only on its first letter.
        if (i == 0 && articlesAmbigus().contains(minuscule) && sansLePremier(mot) == sansLePremier(minuscule))
            trouves.insert(minuscule);
    }
    return {int(trouves.size()), false};
}

bool aDesMotsMarqueurs(const QString& texte, MetadataLanguage langue)
{
    const MotsMarqueurs marqueurs = compterMotsMarqueurs(texte, langue);
    if (marqueurs.anglaisRencontre || marqueurs.nombre < 2)
        return false;
    const QSet<QString>& fonction = motsMarqueursDe(langue);
    for (const QString& mot : mots(texte)) {
        const QString minuscule = enMinuscules(mot);
        if (minuscule == mot && longueur(mot) > 2 && !fonction.contains(minuscule)
            && !motsOutilsAnglais().contains(minuscule))
            return true;
    }
    return false;
}

bool contientDeLAnglais(const QString& texte, MetadataLanguage langue)
{
    const QSet<QString>& fonction = motsMarqueursDe(langue);
    for (const QString& mot : mots(texte)) {
        const QString minuscule = enMinuscules(mot);
        if (longueur(minuscule) < 2 || fonction.contains(minuscule))
            continue;
        if (motsOutilsAnglais().contains(minuscule) || VocabulaireAnglais::partage().contient(minuscule))
            return true;
    }
    return false;
}

bool estSurementEn(const QString& texte, MetadataLanguage langue, std::optional<MetadataLanguage> reconnue)
{
    if (texte.isEmpty() || !reconnue || *reconnue != langue)
        return false;
    switch (langue) {
    case MetadataLanguage::allemand:
    case MetadataLanguage::espagnol:
        if (!aDesMotsMarqueurs(texte, langue))
            return false;
        break;
    case MetadataLanguage::chinois: break;
    case MetadataLanguage::anglais:
    case MetadataLanguage::francais: return false;
    }
    return !contientDeLAnglais(texte, langue);
}

bool contientDesIdeogrammes(const QString& texte)
{
    return unPointOu(texte, [](char32_t point) { return u_hasBinaryProperty(UChar32(point), UCHAR_IDEOGRAPHIC) != 0; });
}

bool contientKanaOuHangul(const QString& texte)
{
    return unPointOu(texte, [](char32_t p) {
        const bool kana = (p >= 0x3041 && p <= 0x30FA) || (p >= 0x30FD && p <= 0x30FF) || (p >= 0x31F0 && p <= 0x31FF)
            || (p >= 0xFF66 && p <= 0xFF9D);
        const bool hangul
            = (p >= 0x1100 && p <= 0x11FF) || (p >= 0x3130 && p <= 0x318F) || (p >= 0xAC00 && p <= 0xD7AF);
        return kana || hangul;
    });
}

bool nEstPasDuChinoisSimplifie(const QString& texte)
{
    if (contientKanaOuHangul(texte))
        return true;
    QString reste;
    reste.reserve(texte.size());
    for (const char32_t point : texte.toUcs4()) {
        if (!exemptionsDuTestTraditionnel().contains(point))
            reste += QString::fromUcs4(&point, 1);
    }
    const std::optional<QString> simplifie = enChinoisSimplifie(reste);
    return !simplifie || *simplifie != reste;
}

QStringList variantesOrthographiques(const QString& mot)
{
    static const std::pair<QString, QString> regles[] = {
        {u"ours"_s, u"ors"_s},
        {u"our"_s, u"or"_s},
        {u"isation"_s, u"ization"_s},
        {u"isations"_s, u"izations"_s},
        {u"ise"_s, u"ize"_s},
        {u"ised"_s, u"ized"_s},
        {u"ising"_s, u"izing"_s},
        {u"yse"_s, u"yze"_s},
        {u"tres"_s, u"ters"_s},
        {u"tre"_s, u"ter"_s},
        {u"ogue"_s, u"og"_s},
        {u"ogues"_s, u"ogs"_s},
    };
    QStringList resultat{mot};
    const qsizetype taille = longueur(mot);
    for (const auto& [fin, remplacement] : regles) {
        if (mot.endsWith(fin) && taille > fin.size() + 1)
            resultat.push_back(mot.left(mot.size() - fin.size()) + remplacement);
    }
    return resultat;
}

void utiliserLeReconnaisseur(const ReconnaisseurDeLangue* choisi)
{
    reconnaisseurChoisi.store(choisi);
}

} // namespace LangueDuTexte
