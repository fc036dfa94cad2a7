// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/XML/XMLDocument.h"

#include "platform/XML/NoeudPugi.h"

#include <algorithm>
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
    void write(const void* donnees, size_t taille) override
    {
        octets.append(static_cast<const char*>(donnees), static_cast<qsizetype>(taille));
    }
};

bool seulementDesBlancs(const char* texte)
{
    return std::string_view(texte).find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// White-space-only text beside an element is layout: the indented output lays its own.
void retirerLaMiseEnPage(pugi::xml_node racine)
{
    std::vector<pugi::xml_node> aVisiter{racine};
    while (!aVisiter.empty()) {
        pugi::xml_node noeud = aVisiter.back();
        aVisiter.pop_back();
        const bool aDesElements = std::ranges::any_of(
            noeud.children(), [](const pugi::xml_node& enfant) { return enfant.type() == pugi::node_element; });
        for (pugi::xml_node enfant = noeud.first_child(); enfant;) {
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
    std::unordered_set<std::string_view> noms;
    while (!aVisiter.empty()) {
        const pugi::xml_node noeud = aVisiter.back();
        aVisiter.pop_back();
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
    return {};
}

ErreurXML erreurA(const char* raison, std::ptrdiff_t position, const QByteArray& octets)
{
    ErreurXML erreur;
    erreur.raison = NoeudPugi::texte(raison);
    erreur.position = std::clamp<qsizetype>(position, 0, octets.size());
    const QByteArrayView avant(octets.constData(), erreur.position);
    erreur.ligne = avant.count('\n') + 1;
    erreur.colonne = erreur.position - (avant.lastIndexOf('\n') + 1) + 1;
    return erreur;
}
} // namespace

XMLDocument::XMLDocument() : document_(std::make_unique<pugi::xml_document>()) {}
XMLDocument::XMLDocument(XMLDocument&&) noexcept = default;
XMLDocument& XMLDocument::operator=(XMLDocument&&) noexcept = default;
XMLDocument::~XMLDocument() = default;

std::variant<XMLDocument, ErreurXML> XMLDocument::lire(const QByteArray& octets)
{
    XMLDocument document;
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

XMLDocument XMLDocument::lireCeQuiSeLit(const QByteArray& octets)
{
    XMLDocument document;
    // On a fault the parser leaves the tree read so far in place.
    (void)document.document_->load_buffer(
        octets.constData(), static_cast<size_t>(octets.size()), optionsDeLecture, pugi::encoding_auto);
    return document;
}

XMLDocument XMLDocument::avecRacine(const QString& nom)
{
    XMLDocument document;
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
    return XMLElement(racine.internal_object());
}

XMLNode XMLDocument::noeud() const
{
    return XMLNode(document_->internal_object());
}

QByteArray XMLDocument::octets(Sortie sortie) const
{
    pugi::xml_document copie;
    copie.reset(*document_);
    // The bytes are UTF-8 whatever the parsed file was.
    for (pugi::xml_node enfant : copie.children()) {
        if (enfant.type() == pugi::node_declaration && enfant.attribute("encoding"))
            enfant.attribute("encoding") = "UTF-8";
    }
    unsigned int format = pugi::format_raw;
    if (sortie == Sortie::indentee) {
        retirerLaMiseEnPage(copie);
        format = pugi::format_indent;
    }
    Tampon tampon;
    copie.save(tampon, "  ", format, pugi::encoding_utf8);
    return tampon.octets;
}
