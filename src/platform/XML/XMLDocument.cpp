// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/XML/XMLDocument.h"

#include "platform/XML/NoeudPugi.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {
// Everything kept: white-space-only text, declaration, comments, instructions, document type.
// pugixml never loads a DTD or an external entity, whatever the flags.
constexpr unsigned int optionsDeLecture = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments
    | pugi::parse_declaration | pugi::parse_pi | pugi::parse_doctype;

class Tampon final : public pugi::xml_writer {
public:
    QByteArray octets;
    // pugixml hands its output over in successive chunks, so each one is appended to the last.
    void write(const void* donnees, size_t taille) override
    {
        octets.append(static_cast<const char*>(donnees), static_cast<qsizetype>(taille));
    }
};

// An empty text counts as blank too: nothing is found, which gives npos.
bool seulementDesBlancs(const char* texte)
{
    return std::string_view(texte).find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// White-space-only text beside an element is layout: the indented output lays its own.
void retirerLaMiseEnPage(pugi::xml_node racine)
{
    // An explicit stack replaces recursion, so a deeply nested document cannot exhaust the call
    // stack.
    std::vector<pugi::xml_node> aVisiter{racine};
    while (!aVisiter.empty()) {
        pugi::xml_node noeud = aVisiter.back();
        aVisiter.pop_back();
        // Decided before anything is removed. "<a> </a>" has no child element and keeps its space;
        // in "<p>one <b/> <i/></p>" the space between the two elements goes, while "one " stays
        // because it is not all blanks.
        const bool aDesElements = std::ranges::any_of(
            noeud.children(), [](const pugi::xml_node& enfant) { return enfant.type() == pugi::node_element; });
        for (pugi::xml_node enfant = noeud.first_child(); enfant;) {
            // Taken first, because remove_child destroys the node and its link to the next one.
            const pugi::xml_node suivant = enfant.next_sibling();
            if (enfant.type() == pugi::node_element)
                aVisiter.push_back(enfant);
            else if (aDesElements && enfant.type() == pugi::node_pcdata && seulementDesBlancs(enfant.value()))
                noeud.remove_child(enfant);
            enfant = suivant;
        }
    }
}

// The parser lets an attribute repeated on one element by; XML does not.
pugi::xml_node elementAuxAttributsRepetes(const pugi::xml_node& racine)
{
    std::vector<pugi::xml_node> aVisiter{racine};
    // The views point at names held by the tree, which this walk does not change.
    std::unordered_set<std::string_view> noms;
    while (!aVisiter.empty()) {
        const pugi::xml_node noeud = aVisiter.back();
        aVisiter.pop_back();
        // Names need to be unique within one element only, so the set starts empty for each.
        noms.clear();
        for (const pugi::xml_attribute& attribut : noeud.attributes()) {
            if (!noms.insert(attribut.name()).second)
                return noeud;
        }
        for (const pugi::xml_node& enfant : noeud.children()) {
            if (enfant.type() == pugi::node_element)
                aVisiter.push_back(enfant);
        }
    }
    // The null node tests false, which lire reads as no repeated attribute.
    return {};
}

// Where the syntax of the node that a broken-off parse read last ends in `octets`, or none when
// the node itself was cut (or its place cannot be told). Its "/>" tells a self-closed element.
struct FinDuNoeud {
    // Byte offset just after the node's syntax; for text, that of the "<" which follows it.
    qsizetype position = 0;
    // Set for "<a/>", which has no end tag to look for.
    bool elementFerme = false;
};

// Looks for the node's end in the source bytes, since the tree does not record it. The offsets
// only match when the bytes were parsed as UTF-8, which the caller checks.
std::optional<FinDuNoeud> finDuNoeud(const pugi::xml_node& noeud, QByteArrayView octets)
{
    // For an element this is the offset of its name, after the "<"; for text or a comment, that of
    // its content. It is negative when pugixml cannot tell.
    const std::ptrdiff_t debut = noeud.offset_debug();
    if (debut < 0 || debut > octets.size())
        return std::nullopt;
    const auto apres = [&](QByteArrayView fin) -> std::optional<FinDuNoeud> {
        const qsizetype trouve = octets.indexOf(fin, debut);
        if (trouve < 0)
            return std::nullopt;
        return FinDuNoeud{trouve + fin.size(), false};
    };
    switch (noeud.type()) {
    case pugi::node_pcdata: {
        // Text ends where the next markup starts; a text cut at the end closes nothing.
        const qsizetype balise = octets.indexOf('<', debut);
        return FinDuNoeud{balise < 0 ? octets.size() : balise, false};
    }
    case pugi::node_cdata: return apres("]]>");
    case pugi::node_comment: return apres("-->");
    case pugi::node_pi:
    case pugi::node_declaration: return apres("?>");
    case pugi::node_element: {
        // The start tag: its name and attributes up to the ">" outside quotes.
        char guillemet = 0;
        // A ">" inside a quoted value does not end the tag. In '<a b=">"/>' the scan starts at 1,
        // skips the ">" at 6 and stops at the one at 9; the "/" at 8 marks the element closed, and
        // the position returned is 10.
        for (qsizetype i = debut; i < octets.size(); ++i) {
            const char c = octets[i];
            if (guillemet != 0) {
                if (c == guillemet)
                    guillemet = 0;
            } else if (c == '"' || c == '\'') {
                guillemet = c;
            } else if (c == '>') {
                return FinDuNoeud{i + 1, octets[i - 1] == '/'};
            }
        }
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

// The end tag of `nom` at `position` ("</nom>", blanks allowed before the ">"): where it ends.
std::optional<qsizetype> finDeLaBaliseFermante(QByteArrayView octets, qsizetype position, QByteArrayView nom)
{
    // The second slice is safe because the first test has shown that two bytes follow the
    // position.
    if (!octets.sliced(position).startsWith("</") || !octets.sliced(position + 2).startsWith(nom))
        return std::nullopt;
    qsizetype i = position + 2 + nom.size();
    while (i < octets.size() && (octets[i] == ' ' || octets[i] == '\t' || octets[i] == '\r' || octets[i] == '\n'))
        ++i;
    // Also rejects a longer name that merely starts with `nom`: for "a", the tag "</ab>" stops
    // here on the "b".
    if (i >= octets.size() || octets[i] != '>')
        return std::nullopt;
    return i + 1;
}

// The elements a parse that broke off left open: those of the last branch (from the root to the
// last node read) but the deepest ones whose end the bytes after the last node show.
QSet<const void*> elementsOuverts(const pugi::xml_document& document, QByteArrayView octets, bool utf8)
{
    // Nodes are appended in reading order, so following the last child from the document down
    // leads to the last node read.
    std::vector<pugi::xml_node> branche;
    for (pugi::xml_node noeud = document.last_child(); noeud; noeud = noeud.last_child())
        branche.push_back(noeud);
    std::vector<pugi::xml_node> elements;
    for (const pugi::xml_node& noeud : branche) {
        if (noeud.type() == pugi::node_element)
            elements.push_back(noeud);
    }
    std::size_t fermes = 0;
    // In another encoding the node offsets do not refer to `octets`. Without an end, `fermes`
    // stays 0 and the whole branch counts as open.
    const std::optional<FinDuNoeud> fin = utf8 && !branche.empty() ? finDuNoeud(branche.back(), octets) : std::nullopt;
    if (fin) {
        qsizetype position = fin->position;
        fermes = fin->elementFerme ? 1 : 0;
        // Goes from the deepest element outwards, as end tags must come in that order. For
        // "<r><a>x</a>" the text ends at 7, "</a>" matches and moves the position to 11, then
        // nothing is left for "r": one element is closed and only "r" stays open.
        while (fermes < elements.size()) {
            const pugi::xml_node& suivant = elements[elements.size() - 1 - fermes];
            const std::optional<qsizetype> apres = finDeLaBaliseFermante(octets, position, suivant.name());
            if (!apres)
                break;
            position = *apres;
            ++fermes;
        }
    }
    // Node addresses serve as keys, the same ones that estAcheve looks up.
    QSet<const void*> ouverts;
    for (std::size_t i = 0; i + fermes < elements.size(); ++i)
        ouverts.insert(elements[i].internal_object());
    return ouverts;
}

// Turns an offset into a line and a column. For "<a>\n<b" and offset 6, one line feed comes
// before, so the line is 2; it lies at 3, so the column is 6 - 4 + 1 = 3.
ErreurXML erreurA(const char* raison, std::ptrdiff_t position, const QByteArray& octets)
{
    ErreurXML erreur;
    erreur.raison = NoeudPugi::texte(raison);
    // The clamp turns the -1 of an unknown offset into 0, and keeps the view below within the
    // bytes.
    erreur.position = std::clamp<qsizetype>(position, 0, octets.size());
    const QByteArrayView avant(octets.constData(), erreur.position);
    erreur.ligne = avant.count('\n') + 1;
    // On the first line lastIndexOf gives -1, so the column is simply the offset plus 1.
    erreur.colonne = erreur.position - (avant.lastIndexOf('\n') + 1) + 1;
    return erreur;
}
} // namespace

XMLDocument::XMLDocument() : document_(std::make_unique<pugi::xml_document>()) {}
// Moving passes on the pointer to the pugixml document; the nodes stay where they are, so
// XMLElement handles and the keys of inacheves_ stay valid.
XMLDocument::XMLDocument(XMLDocument&&) noexcept = default;
XMLDocument& XMLDocument::operator=(XMLDocument&&) noexcept = default;
// Defined here because the header only declares pugi::xml_document, and unique_ptr needs the
// complete type to delete it.
XMLDocument::~XMLDocument() = default;

std::variant<XMLDocument, ErreurXML> XMLDocument::lire(const QByteArray& octets)
{
    XMLDocument document;
    // load_buffer parses its own copy, so the tree does not depend on `octets` afterwards. A
    // document without any element is already an error here.
    const pugi::xml_parse_result resultat = document.document_->load_buffer(
        octets.constData(), static_cast<size_t>(octets.size()), optionsDeLecture, pugi::encoding_auto);
    if (!resultat)
        return erreurA(resultat.description(), resultat.offset, octets);
    // Nor a second root element.
    for (pugi::xml_node apres = document.document_->document_element().next_sibling(); apres;
         apres = apres.next_sibling()) {
        if (apres.type() == pugi::node_element)
            return erreurA("More than one root element", apres.offset_debug(), octets);
    }
    if (const pugi::xml_node fautif = elementAuxAttributsRepetes(*document.document_))
        return erreurA("Duplicate attribute", fautif.offset_debug(), octets);
    return document;
}

// Unlike lire, it does not look for a second root element or repeated attributes.
XMLDocument XMLDocument::lireCeQuiSeLit(const QByteArray& octets)
{
    XMLDocument document;
    // On a fault the parser leaves the tree read so far in place.
    const pugi::xml_parse_result resultat = document.document_->load_buffer(
        octets.constData(), static_cast<size_t>(octets.size()), optionsDeLecture, pugi::encoding_auto);
    // After a complete parse inacheves_ stays empty, and estAcheve is true for every element.
    if (!resultat)
        document.inacheves_ = elementsOuverts(*document.document_, octets, resultat.encoding == pugi::encoding_utf8);
    return document;
}

XMLDocument XMLDocument::avecRacine(const QString& nom)
{
    XMLDocument document;
    // Appended before the root, since an XML declaration must come first in the document.
    pugi::xml_node declaration = document.document_->append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    document.document_->append_child(nom.toUtf8().constData());
    return document;
}

std::optional<XMLElement> XMLDocument::racine() const
{
    const pugi::xml_node racine = document_->document_element();
    if (!racine)
        return std::nullopt;
    // The element is a plain pointer into this document's tree and must not be used once the
    // document is destroyed.
    return XMLElement(racine.internal_object());
}

bool XMLDocument::estAcheve(const XMLElement& element) const
{
    return !inacheves_.contains(element.noeud_);
}

// Walks the tree in document order through child, sibling and parent links.
// "<r><a/><b><c/></b></r>" gives 3; with a `plafond` of 2 the walk already stops at "a".
qsizetype XMLDocument::profondeur(qsizetype plafond) const
{
    qsizetype plusProfond = 0;
    qsizetype ancetres = 0; // the elements above `noeud`
    const pugi::xml_node racine = *document_;
    pugi::xml_node noeud = racine.first_child();
    while (noeud && noeud != racine) {
        const bool element = noeud.type() == pugi::node_element;
        if (element) {
            plusProfond = std::max(plusProfond, ancetres + 1);
            if (plusProfond >= plafond)
                return plafond;
        }
        if (noeud.first_child()) {
            ancetres += element ? 1 : 0;
            noeud = noeud.first_child();
            continue;
        }
        // Climbs until a node has a next sibling. Each element climbed to stops being an ancestor,
        // hence the decrement; reaching the document node ends the walk.
        while (noeud != racine && !noeud.next_sibling()) {
            noeud = noeud.parent();
            if (noeud != racine && noeud.type() == pugi::node_element)
                --ancetres;
        }
        if (noeud != racine)
            noeud = noeud.next_sibling();
    }
    return plusProfond;
}

XMLNode XMLDocument::noeud() const
{
    return XMLNode(document_->internal_object());
}

QByteArray XMLDocument::octets(Sortie sortie) const
{
    // Works on a copy: the declaration and the layout are changed below, and the document itself
    // must stay as it is.
    pugi::xml_document copie;
    copie.reset(*document_);
    // The bytes are UTF-8 whatever the parsed file was.
    for (pugi::xml_node enfant : copie.children()) {
        // A declaration that names no encoding is left alone, as UTF-8 is what XML assumes then.
        if (enfant.type() == pugi::node_declaration && enfant.attribute("encoding"))
            enfant.attribute("encoding") = "UTF-8";
    }
    unsigned int format = pugi::format_raw;
    if (sortie == Sortie::indentee) {
        // Old blanks must go first: pugixml does not indent next to text, so they would keep the
        // new layout from being applied.
        retirerLaMiseEnPage(copie);
        format = pugi::format_indent;
    }
    Tampon tampon;
    copie.save(tampon, "  ", format, pugi::encoding_utf8);
    return tampon.octets;
}
