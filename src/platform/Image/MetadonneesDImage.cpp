// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/MetadonneesDImage.h"

#include "platform/Image/CheminXMP.h"
#include "platform/Image/DictionnaireIPTC.h"
#include "platform/Image/Exiv2Prive.h"
#include "platform/Image/InitialisationExiv2.h"

#include <exiv2/error.hpp>
#include <exiv2/properties.hpp>

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Type = BaliseXMP::Type;
using Genre = CheminXMP::Etape::Genre;

std::string texteStd(const QString& texte)
{
    return texte.toStdString();
}

QString depuisStd(const std::string& texte)
{
    return QString::fromStdString(texte);
}

// The library's prefix for the namespace of an XMP prefix; none when the prefix is unknown.
std::optional<std::string> prefixeDeLaBibliotheque(const QString& prefixe)
{
    try {
        // Goes from prefix to URI and back to a prefix, because keys must carry the prefix under
        // which the library holds the namespace, which may differ from the one in the path. An
        // exception and an empty answer both mean an unknown prefix.
        const std::string uri = Exiv2::XmpProperties::ns(texteStd(prefixe));
        if (uri.empty())
            return std::nullopt;
        const std::string sien = Exiv2::XmpProperties::prefix(uri);
        return sien.empty() ? std::nullopt : std::optional(sien);
    } catch (const Exiv2::AnyError&) {
        return std::nullopt;
    }
}

// The library's key of every step before `fin` (the language step is never part of a key).
std::optional<std::string> cleJusqua(const CheminXMP& chemin, qsizetype fin)
{
    const auto prefixe = prefixeDeLaBibliotheque(chemin.prefixe);
    if (!prefixe)
        return std::nullopt;
    // A root property `dc:creator` followed by an index step of 0 gives "Xmp.dc.creator[1]"; a
    // field step then adds "/prefix:name". With `fin` at 0 the key is that of the root property
    // alone.
    std::string cle = "Xmp." + *prefixe + "." + texteStd(chemin.nom);
    for (qsizetype i = 0; i < fin; ++i) {
        const auto& etape = chemin.etapes[i];
        if (etape.genre == Genre::index) {
            // Paths count items from 0, XMP keys from 1.
            cle += "[" + std::to_string(etape.index + 1) + "]";
        } else if (etape.genre == Genre::champ) {
            // One unknown prefix in a field step leaves the whole path without a key, and the
            // callers then give up before touching anything.
            if (!prefixeDeLaBibliotheque(etape.prefixe))
                return std::nullopt;
            cle += "/" + texteStd(etape.prefixe) + ":" + texteStd(etape.nom);
        }
    }
    return cle;
}

std::optional<std::string> cleDe(const CheminXMP& chemin)
{
    // A path that chooses a language gets the key of the whole alternative: the languages are
    // entries of one value and have no keys of their own.
    return cleJusqua(chemin, chemin.choisitUneLangue() ? chemin.etapes.size() - 1 : chemin.etapes.size());
}

bool estDeLaFamille(const std::string& cle, const std::string& racine)
{
    if (cle.size() < racine.size() || cle.compare(0, racine.size(), racine) != 0)
        return false;
    // The character after the root decides: "Xmp.dc.creator[1]" belongs to "Xmp.dc.creator", but a
    // longer name such as "Xmp.dc.creatorX" does not. A bare prefix test would make
    // effacerLaFamille() remove unrelated properties.
    return cle.size() == racine.size() || cle[racine.size()] == '[' || cle[racine.size()] == '/';
}

Exiv2::XmpData::const_iterator trouver(const Exiv2::XmpData& xmp, const std::string& cle)
{
    return std::find_if(xmp.begin(), xmp.end(), [&](const Exiv2::Xmpdatum& d) { return d.key() == cle; });
}

bool aDesEnfants(const Exiv2::XmpData& xmp, const std::string& cle)
{
    return std::any_of(xmp.begin(), xmp.end(), [&](const Exiv2::Xmpdatum& d) {
        const std::string sienne = d.key();
        return sienne != cle && estDeLaFamille(sienne, cle);
    });
}

void effacerLaFamille(Exiv2::XmpData& xmp, const std::string& cle)
{
    for (auto it = xmp.begin(); it != xmp.end();) {
        // erase() returns the element that follows, so the iterator moves on only when nothing was
        // erased.
        if (estDeLaFamille(it->key(), cle))
            it = xmp.erase(it);
        else
            ++it;
    }
}

// The number of items of an array held as separate keys ("cle[1]", "cle[2]/...").
qint64 nombreDItems(const Exiv2::XmpData& xmp, const std::string& cle)
{
    qint64 nombre = 0;
    for (const auto& d : xmp) {
        const std::string sienne = d.key();
        // The length test comes first: it makes the look at the character after `cle` valid.
        if (sienne.size() <= cle.size() + 1 || sienne.compare(0, cle.size(), cle) != 0 || sienne[cle.size()] != '[')
            continue;
        // Keeps the highest index rather than counting keys, since an item that is a structure has
        // several: "cle[1]", "cle[2]/a:b" and "cle[2]/a:c" give 2. atoll stops at the closing
        // bracket. A gap still counts: items 1 and 3 alone give 3.
        nombre = std::max<qint64>(nombre, std::atoll(sienne.c_str() + cle.size() + 1));
    }
    return nombre;
}

const Exiv2::XmpValue* valeurXMP(const Exiv2::Xmpdatum& d)
{
    // Null when the value is not of an XMP class.
    return dynamic_cast<const Exiv2::XmpValue*>(&d.value());
}

Type typeDuTableau(Exiv2::XmpValue::XmpArrayType type)
{
    switch (type) {
    case Exiv2::XmpValue::xaSeq: return Type::sequence;
    case Exiv2::XmpValue::xaAlt: return Type::alternative;
    default: return Type::sac;
    }
}

Exiv2::XmpValue::XmpArrayType typeExiv2(Type type)
{
    return type == Type::sequence   ? Exiv2::XmpValue::xaSeq
        : type == Type::alternative ? Exiv2::XmpValue::xaAlt
                                    : Exiv2::XmpValue::xaBag;
}

BaliseXMP texteSeul(const QString& texte, const QString& langue = {})
{
    return {Type::texte, {}, {}, texte, langue, {}};
}

// The property at a key with everything it holds, as the packet's reader left it.
std::optional<BaliseXMP> construire(
    const Exiv2::XmpData& xmp, const std::string& cle, const QString& prefixe, const QString& nom)
{
    // `cle` alone decides what is looked up; `prefixe` and `nom` only label the result, and array
    // items get none. The method calls itself for items and fields, whose keys all extend `cle`.
    BaliseXMP balise = BaliseXMP::vide(Type::texte, prefixe, nom);
    const auto d = trouver(xmp, cle);
    const Exiv2::XmpValue* valeur = d == xmp.end() ? nullptr : valeurXMP(*d);
    if (d != xmp.end() && d->typeId() == Exiv2::langAlt) {
        balise.type = Type::alternative;
        for (const auto& [langue, texte] : static_cast<const Exiv2::LangAltValue&>(d->value()).value_)
            balise.elements.append(texteSeul(depuisStd(texte), depuisStd(langue)));
        return balise;
    }
    // An array of plain texts sits in one value under one key, so its items are read from that
    // value and not from keys of their own.
    if (d != xmp.end()
        && (d->typeId() == Exiv2::xmpBag || d->typeId() == Exiv2::xmpSeq || d->typeId() == Exiv2::xmpAlt)) {
        balise.type = d->typeId() == Exiv2::xmpSeq ? Type::sequence
            : d->typeId() == Exiv2::xmpAlt         ? Type::alternative
                                                   : Type::sac;
        for (long i = 0; i < d->count(); ++i)
            balise.elements.append(texteSeul(depuisStd(d->toString(i))));
        return balise;
    }
    // A container whose parts have separate keys is marked by an otherwise empty text value that
    // carries an array type or the structure flag. Without either, the value is a plain text.
    const bool estUnTableau = valeur && valeur->xmpArrayType() != Exiv2::XmpValue::xaNone;
    const bool estUneStructure = valeur && valeur->xmpStruct() == Exiv2::XmpValue::xsStruct;
    if (valeur && !estUnTableau && !estUneStructure) {
        balise.texte = depuisStd(d->toString());
        return balise;
    }
    // A key that is missing but has keys below it goes on: its kind is then worked out from those
    // keys.
    if (!valeur && !aDesEnfants(xmp, cle))
        return std::nullopt;
    const qint64 items = nombreDItems(xmp, cle);
    if (estUnTableau || (!estUneStructure && items > 0)) {
        // Without a marker the kind of array is not known, and it is taken as an unordered one.
        balise.type = estUnTableau ? typeDuTableau(valeur->xmpArrayType()) : Type::sac;
        for (qint64 i = 1; i <= items; ++i) {
            // A missing index is passed over, so items 1 and 3 come out as two neighbouring
            // elements.
            if (auto item = construire(xmp, cle + "[" + std::to_string(i) + "]", {}, {}))
                balise.elements.append(*item);
        }
        return balise;
    }
    balise.type = Type::structure;
    // A field that is itself a container appears in several keys; remembering its name makes it be
    // built once, with all it holds.
    QStringList vus;
    const std::string debut = cle + "/";
    for (const auto& enfant : xmp) {
        const std::string sienne = enfant.key();
        // A '?' after the slash introduces a qualifier, which is not a field of the structure.
        if (sienne.compare(0, debut.size(), debut) != 0 || sienne.size() <= debut.size() || sienne[debut.size()] == '?')
            continue;
        const std::string reste = sienne.substr(debut.size());
        // Cuts the key down to the direct field: "c:d[2]/e:f" gives "c:d", and the recursive call
        // collects the rest under that key.
        const std::string champ = reste.substr(0, reste.find_first_of("[/"));
        const QString qualifie = depuisStd(champ);
        const qsizetype deuxPoints = qualifie.indexOf(u':');
        if (vus.contains(qualifie) || deuxPoints < 0)
            continue;
        vus.append(qualifie);
        if (auto membre = construire(xmp, debut + champ, qualifie.first(deuxPoints), qualifie.sliced(deuxPoints + 1)))
            balise.elements.append(*membre);
    }
    return balise;
}

// Adds without replacing: what already lies under the key must have been removed by
// effacerLaFamille() first, or the property would be there twice. The name comes from `cle`; the
// prefix and name held by `balise` itself are not read, only those of its fields.
void ajouter(Exiv2::XmpData& xmp, const std::string& cle, const BaliseXMP& balise)
{
    const Exiv2::XmpKey clef(cle);
    switch (balise.type) {
    case Type::texte: {
        Exiv2::XmpTextValue valeur;
        valeur.value_ = texteStd(balise.texte); // read() would take a leading "type=" as an option
        xmp.add(clef, &valeur);
        return;
    }
    case Type::alternative: {
        if (std::all_of(balise.elements.begin(), balise.elements.end(),
                [](const BaliseXMP& e) { return e.type == Type::texte; })) {
            Exiv2::LangAltValue valeur;
            // Entries are keyed by language, so the last of two with the same language wins. One
            // without a language goes under x-default.
            for (const BaliseXMP& entree : balise.elements)
                valeur.value_[entree.langue.isEmpty() ? "x-default" : texteStd(entree.langue)] = texteStd(entree.texte);
            xmp.add(clef, &valeur);
            return;
        }
        // An alternative with anything but texts is written item by item, after the switch.
        break;
    }
    case Type::sac:
    case Type::sequence: {
        // An empty array is written as a container, so that items can be added to it one by one.
        if (!balise.elements.isEmpty()
            && std::all_of(balise.elements.begin(), balise.elements.end(),
                [](const BaliseXMP& e) { return e.type == Type::texte; })) {
            Exiv2::XmpArrayValue valeur(balise.type == Type::sac ? Exiv2::xmpBag : Exiv2::xmpSeq);
            for (const BaliseXMP& item : balise.elements)
                valeur.read(texteStd(item.texte)); // appends, without reading options
            xmp.add(clef, &valeur);
            return;
        }
        break;
    }
    case Type::structure: {
        // The marker goes in first, then each field under a key that extends this one.
        Exiv2::XmpTextValue marque;
        marque.setXmpStruct();
        xmp.add(clef, &marque);
        for (const BaliseXMP& champ : balise.elements)
            ajouter(xmp, cle + "/" + texteStd(champ.prefixe) + ":" + texteStd(champ.nom), champ);
        return;
    }
    }
    // An array of structures or of arrays: the array itself, then each item under its index.
    Exiv2::XmpTextValue marque;
    // The marker records which kind of array this is; construire() reads it back to restore the
    // type. Element 0 then goes under "[1]", element 1 under "[2]", and so on.
    marque.setXmpArrayType(typeExiv2(balise.type));
    xmp.add(clef, &marque);
    for (qsizetype i = 0; i < balise.elements.size(); ++i)
        ajouter(xmp, cle + "[" + std::to_string(i + 1) + "]", balise.elements[i]);
}

// Makes the containers that the steps before `fin` go through: arrays of separate items and
// structures. False when the path runs into a value of another kind or skips an item.
bool preparerLesConteneurs(Exiv2::XmpData& xmp, const CheminXMP& chemin, qsizetype fin)
{
    // Step i says what the value before it must be: an index needs an array, a field needs a
    // structure. For an index followed by a field, the first turn checks that the root is an array
    // and the second that its item is a structure. The final value is left to the caller. A
    // failure may come after some containers were added, so callers keep a copy to go back to.
    for (qsizetype i = 0; i < fin; ++i) {
        const auto cle = cleJusqua(chemin, i);
        if (!cle)
            return false;
        const auto d = trouver(xmp, *cle);
        const Exiv2::XmpValue* valeur = d == xmp.end() ? nullptr : valeurXMP(*d);
        const bool vers = chemin.etapes[i].genre == Genre::index;
        if (vers) {
            // An array of texts held in one value has an array type too, but its typeId is not
            // xmpText. Items with their own keys cannot be joined to it, so it is refused.
            if (valeur && (valeur->xmpArrayType() == Exiv2::XmpValue::xaNone || d->typeId() != Exiv2::xmpText))
                return false;
            // An index equal to the count adds an item at the end: with 2 items, index 2 makes the
            // third and index 3 is refused because it would leave a hole.
            if (chemin.etapes[i].index > nombreDItems(xmp, *cle))
                return false;
            if (!valeur) {
                // The marker is made only where nothing lies below the key yet.
                if (aDesEnfants(xmp, *cle))
                    return false;
                ajouter(xmp, *cle, BaliseXMP::vide(Type::sac, {}, {}));
            }
        } else {
            if (valeur && (valeur->xmpStruct() != Exiv2::XmpValue::xsStruct || d->typeId() != Exiv2::xmpText))
                return false;
            if (!valeur)
                ajouter(xmp, *cle, BaliseXMP::vide(Type::structure, {}, {}));
        }
    }
    return true;
}

QString dateXMP(const QString& iim)
{
    // IIM writes a date as eight digits, XMP with dashes: "20240315" becomes "2024-03-15". Any
    // other text, the empty one included, is passed on unchanged.
    static const QRegularExpression huitChiffres(u"^(\\d{4})(\\d{2})(\\d{2})$"_s);
    const auto correspondance = huitChiffres.match(iim);
    if (!correspondance.hasMatch())
        return iim;
    return correspondance.captured(1) % u'-' % correspondance.captured(2) % u'-' % correspondance.captured(3);
}

} // namespace

MetadonneesDImage::MetadonneesDImage() : interne_(std::make_unique<Interne>())
{
    // Copies and moves need no such call: they start from an object whose construction already
    // made it.
    initialiserExiv2();
}

MetadonneesDImage::MetadonneesDImage(const MetadonneesDImage& autre)
    : interne_(std::make_unique<Interne>(*autre.interne_))
{
}

// The source gets a fresh, empty content, because the methods use interne_ without testing it for
// null.
MetadonneesDImage::MetadonneesDImage(MetadonneesDImage&& autre) noexcept
    : interne_(std::exchange(autre.interne_, std::make_unique<Interne>()))
{
}

MetadonneesDImage& MetadonneesDImage::operator=(const MetadonneesDImage& autre)
{
    if (this != &autre)
        *interne_ = *autre.interne_;
    return *this;
}

MetadonneesDImage& MetadonneesDImage::operator=(MetadonneesDImage&& autre) noexcept
{
    // The source ends up with the former content of this object, not empty, and neither pointer
    // becomes null.
    std::swap(interne_, autre.interne_);
    return *this;
}

// Defined here, where Interne is a complete type, as unique_ptr needs in order to delete it.
MetadonneesDImage::~MetadonneesDImage() = default;

bool MetadonneesDImage::estVide() const
{
    // An IPTC key that poserIPTC() set to no value still has its entry, so the object does not
    // count as empty after that.
    return interne_->xmp.empty() && interne_->iptc.isEmpty();
}

std::optional<QString> MetadonneesDImage::texte(QStringView chemin) const
{
    const auto lu = CheminXMP::lire(chemin);
    const auto cle = lu ? cleDe(*lu) : std::nullopt;
    if (!cle)
        return std::nullopt;
    const Exiv2::XmpData& xmp = interne_->xmp;
    const auto d = trouver(xmp, *cle);
    if (d == xmp.end()) {
        // An item of an array of texts lives inside the array's value.
        if (lu->etapes.isEmpty() || lu->etapes.last().genre != Genre::index)
            return std::nullopt;
        const auto tableau = cleJusqua(*lu, lu->etapes.size() - 1);
        const auto t = tableau ? trouver(xmp, *tableau) : xmp.end();
        const qint64 index = lu->etapes.last().index;
        // Both sides count from 0 here, so the last valid index is count() - 1.
        if (t == xmp.end() || (t->typeId() != Exiv2::xmpBag && t->typeId() != Exiv2::xmpSeq) || index >= t->count())
            return std::nullopt;
        return depuisStd(t->toString(long(index)));
    }
    if (d->typeId() == Exiv2::langAlt) {
        const auto& entrees = static_cast<const Exiv2::LangAltValue&>(d->value()).value_;
        // Without a language in the path, x-default is preferred and the first entry stands in for
        // it. A language that was asked for is never replaced by another.
        const std::string langue = lu->choisitUneLangue() ? texteStd(lu->etapes.last().nom) : "x-default";
        const auto entree = entrees.find(langue);
        if (entree != entrees.end())
            return depuisStd(entree->second);
        if (lu->choisitUneLangue() || entrees.empty())
            return std::nullopt;
        return depuisStd(entrees.begin()->second);
    }
    const Exiv2::XmpValue* valeur = valeurXMP(*d);
    // Only a plain text has a text to give: arrays and structures yield none here and are read
    // through balise(). A language asked of something that is not an alternative yields none too.
    if (lu->choisitUneLangue() || d->typeId() != Exiv2::xmpText || !valeur
        || valeur->xmpArrayType() != Exiv2::XmpValue::xaNone || valeur->xmpStruct() != Exiv2::XmpValue::xsNone)
        return std::nullopt;
    return depuisStd(d->toString());
}

std::optional<BaliseXMP> MetadonneesDImage::balise(QStringView chemin) const
{
    const auto lu = CheminXMP::lire(chemin);
    const auto cle = lu ? cleDe(*lu) : std::nullopt;
    if (!cle)
        return std::nullopt;
    if (lu->choisitUneLangue()) {
        const auto texte = this->texte(chemin);
        if (!texte)
            return std::nullopt;
        return texteSeul(*texte, lu->etapes.last().nom);
    }
    // The result is labelled after the last step of the path, or after the root property when
    // there are no steps.
    QString prefixe = lu->prefixe;
    QString nom = lu->nom;
    if (!lu->etapes.isEmpty()) {
        prefixe = lu->etapes.last().prefixe;
        nom = lu->etapes.last().nom;
    }
    // Items of an array held in one value have no key, so construire() finds nothing for them; the
    // text reading below does.
    if (auto trouvee = construire(interne_->xmp, *cle, prefixe, nom))
        return trouvee;
    // An item of an array of texts.
    const auto texte = this->texte(chemin);
    return texte ? std::optional(texteSeul(*texte)) : std::nullopt;
}

bool MetadonneesDImage::poserTexte(QStringView chemin, const QString& texte)
{
    const auto lu = CheminXMP::lire(chemin);
    const auto cle = lu ? cleDe(*lu) : std::nullopt;
    if (!cle)
        return false;
    // Taken before any change, so that a path that cannot be followed leaves the metadata as it
    // was.
    Exiv2::XmpData copie = interne_->xmp;
    Exiv2::XmpData& xmp = interne_->xmp;
    // The language step is not a container: the alternative it chooses from is the value to be
    // written.
    const qsizetype conteneurs = lu->choisitUneLangue() ? lu->etapes.size() - 1 : lu->etapes.size();
    const auto d = trouver(xmp, *cle);

    if (lu->choisitUneLangue()) {
        const std::string langue = texteStd(lu->etapes.last().nom);
        if (d != xmp.end() && d->typeId() == Exiv2::langAlt) {
            // The value is read-only through the datum, so a copy is changed and put back. Only
            // this language is set; the others stay.
            Exiv2::LangAltValue valeur = static_cast<const Exiv2::LangAltValue&>(d->value());
            valeur.value_[langue] = texteStd(texte);
            xmp[*cle].setValue(&valeur);
            return true;
        }
        // No alternative at this key yet: whatever else is there gives way to one with this single
        // language.
        effacerLaFamille(xmp, *cle);
        BaliseXMP alternative = BaliseXMP::vide(Type::alternative, {}, {});
        alternative.elements.append(texteSeul(texte, lu->etapes.last().nom));
        if (!preparerLesConteneurs(xmp, *lu, conteneurs)) {
            xmp = std::move(copie);
            return false;
        }
        ajouter(xmp, *cle, alternative);
        return true;
    }
    if (d == xmp.end() && !lu->etapes.isEmpty() && lu->etapes.last().genre == Genre::index) {
        // An item of an array of texts held in one value.
        const auto tableau = cleJusqua(*lu, lu->etapes.size() - 1);
        const auto t = tableau ? trouver(xmp, *tableau) : xmp.end();
        if (t != xmp.end() && (t->typeId() == Exiv2::xmpBag || t->typeId() == Exiv2::xmpSeq)) {
            const auto index = lu->etapes.last().index;
            // An index equal to the count appends. Nothing has been changed at this point, so
            // there is nothing to restore.
            if (index > t->count())
                return false;
            Exiv2::XmpArrayValue valeur(t->typeId());
            // Rebuilds the array in order. With 3 items, index 1 replaces the second and the loop
            // runs 3 times; index 3 makes it run 4 times, and its last turn takes the new text, so
            // toString() is not asked for an item that does not exist.
            for (long i = 0; i < std::max<long>(t->count(), long(index) + 1); ++i)
                valeur.read(i == index ? texteStd(texte) : t->toString(i));
            xmp[*tableau].setValue(&valeur);
            return true;
        }
    }
    // Replaces whatever was there, a whole structure included. Erasing the last item of an array
    // with separate keys does not block its rewriting: of 3 items 2 remain, and index 2 is still
    // accepted as the next one.
    effacerLaFamille(xmp, *cle);
    if (!preparerLesConteneurs(xmp, *lu, conteneurs)) {
        xmp = std::move(copie);
        return false;
    }
    ajouter(xmp, *cle, texteSeul(texte));
    return true;
}

bool MetadonneesDImage::poserBalise(QStringView chemin, const BaliseXMP& balise)
{
    const auto lu = CheminXMP::lire(chemin);
    const auto cle = lu ? cleDe(*lu) : std::nullopt;
    // A language entry can only be a text, which is the work of poserTexte().
    if (!cle || lu->choisitUneLangue())
        return false;
    Exiv2::XmpData copie = interne_->xmp;
    effacerLaFamille(interne_->xmp, *cle);
    // This fails for an item of an array of texts held in one value; only poserTexte() can change
    // such an item.
    if (!preparerLesConteneurs(interne_->xmp, *lu, lu->etapes.size())) {
        interne_->xmp = std::move(copie);
        return false;
    }
    ajouter(interne_->xmp, *cle, balise);
    return true;
}

void MetadonneesDImage::poserIPTC(CleIPTC cle, const QStringList& valeurs)
{
    const DescriptionIPTC& description = descriptionIPTC(cle);
    QStringList retenues;
    // Empty values are dropped before the first one is chosen, so a single-valued key takes the
    // first that holds something.
    for (const QString& valeur : valeurs) {
        if (!valeur.isEmpty())
            retenues.append(valeur);
    }
    const bool estUneListe
        = description.forme == DescriptionIPTC::Forme::sac || description.forme == DescriptionIPTC::Forme::sequence;
    if (!estUneListe && retenues.size() > 1)
        retenues.resize(1);
    // The IIM record keeps to the dataset's limit; the XMP twin takes the whole text.
    QStringList coupees = retenues;
    if (description.octetsMax) {
        for (QString& valeur : coupees)
            valeur = couperEnOctets(valeur, *description.octetsMax);
    }
    // Replaces the earlier values of this key. With nothing retained, the key stays present with
    // an empty list.
    interne_->iptc[cle] = coupees;

    // With nothing retained this is an empty string, so the single-valued forms below write an
    // empty text rather than remove the property.
    const QString premiere = retenues.value(0);
    const qsizetype deuxPoints = description.cheminXMP.indexOf(u':');
    switch (description.forme) {
    case DescriptionIPTC::Forme::texte: poserTexte(description.cheminXMP, premiere); break;
    case DescriptionIPTC::Forme::date: poserTexte(description.cheminXMP, dateXMP(premiere)); break;
    case DescriptionIPTC::Forme::alternative:
        // Naming the language keeps the translations already there: poserTexte() then changes this
        // entry alone.
        poserTexte(QString(description.cheminXMP + u"[x-default]"_s), premiere);
        break;
    case DescriptionIPTC::Forme::sac:
    case DescriptionIPTC::Forme::sequence:
        // The whole array is replaced, with the uncut values. The path must have the form
        // prefix:name, since it is split at its first colon. An empty list leaves an empty array
        // in place.
        poserBalise(description.cheminXMP,
            BaliseXMP::textes(description.forme == DescriptionIPTC::Forme::sac ? Type::sac : Type::sequence,
                description.cheminXMP.first(deuxPoints), description.cheminXMP.sliced(deuxPoints + 1), retenues));
        break;
    }
}
