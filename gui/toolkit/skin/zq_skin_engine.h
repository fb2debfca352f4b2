// What the skin engine asks of the application: an XML engine to read and
// write panel files through (IZqS_XMLEngine), and a delegate asked first for
// every element it builds (ZqS_WidgetCreateDelegate). The engine keeps
// these declarations; the application's bridge and factory implement them.
#pragma once

#include <cstddef>
#include <cstdint>

class ZqWidget;

// An element of the XML engine's tree; what it points at is the engine's.
struct ZqS_XMLNode;

class IZqS_XMLEngine {
 public:
  virtual ~IZqS_XMLEngine() = default;
  // 0 and the root element, or the engine's negative code with *root null.
  virtual int32_t LoadFile(const char* path, ZqS_XMLNode** root) = 0;
  virtual int32_t SaveFile(const char* path, ZqS_XMLNode* root) = 0;
  // A parentless element; null for a null or empty name.
  virtual ZqS_XMLNode* CreateNode(const char* name) = 0;
  // A new last child, with text when it is not null.
  virtual ZqS_XMLNode* AddChild(ZqS_XMLNode* parent, const char* name, const char* text) = 0;
  // Only an element without a parent goes, with its subtree.
  virtual void DeleteNode(ZqS_XMLNode* node) = 0;
  // Valid while the node lives; "" for null.
  virtual const char* GetNodeName(ZqS_XMLNode* node) = 0;
  virtual void SetNodeText(ZqS_XMLNode* node, const char* text) = 0;
  // Bytes + 1, the terminator counted; 1 for null.
  virtual int32_t GetNodeTextSize(ZqS_XMLNode* node) = 0;
  // At most size - 1 bytes and a terminator.
  virtual void GetNodeText(ZqS_XMLNode* node, char* buffer, size_t size) = 0;
  virtual void SetAttribute(ZqS_XMLNode* node, const char* name, const char* value) = 0;
  // Value bytes + 1; 1 when absent.
  virtual int32_t GetAttributeSize(ZqS_XMLNode* node, const char* name) = 0;
  // Like GetNodeText; "" when absent, so that reading every attribute of
  // every element never fails.
  virtual void GetAttribute(ZqS_XMLNode* node, const char* name, char* buffer, size_t size) = 0;
  virtual ZqS_XMLNode* GetParent(ZqS_XMLNode* node) = 0;
  virtual int32_t GetChildCount(ZqS_XMLNode* node) = 0;
  virtual ZqS_XMLNode* GetChild(ZqS_XMLNode* node, int32_t index) = 0;
};

// Asked for each element before the engine builds one: the element's id
// and the id of the widget it is nested in (0 at the top of a panel). Null
// lets the engine build its own widget of that kind, which is all the base
// does.
class ZqS_WidgetCreateDelegate {
 public:
  virtual ~ZqS_WidgetCreateDelegate() = default;
  virtual ZqWidget* CreatePanel(int32_t, int32_t) { return nullptr; }              // 'panl'
  virtual ZqWidget* CreateScrollablePanel(int32_t, int32_t) { return nullptr; }    // 'scpn'
  virtual ZqWidget* CreateImage(int32_t, int32_t) { return nullptr; }              // 'imag'
  virtual ZqWidget* CreateImageMenu(int32_t, int32_t) { return nullptr; }          // 'imnu'
  virtual ZqWidget* CreateToggle(int32_t, int32_t) { return nullptr; }             // 'togl'
  virtual ZqWidget* CreatePushButton(int32_t, int32_t) { return nullptr; }         // 'pbtn'
  virtual ZqWidget* CreateRadioButton(int32_t, int32_t) { return nullptr; }        // 'rdbt'
  virtual ZqWidget* CreateRadioGroup(int32_t, int32_t) { return nullptr; }         // 'rdio'
  virtual ZqWidget* CreateKnob(int32_t, int32_t) { return nullptr; }               // 'knob'
  virtual ZqWidget* CreateSlider(int32_t, int32_t) { return nullptr; }             // 'sldr'
  virtual ZqWidget* CreateXYPad(int32_t, int32_t) { return nullptr; }              // 'xy__'
  virtual ZqWidget* CreateStatusBar(int32_t, int32_t) { return nullptr; }          // 'stat'
  virtual ZqWidget* CreateText(int32_t, int32_t) { return nullptr; }               // 'text'
  virtual ZqWidget* CreateTextEdit(int32_t, int32_t) { return nullptr; }           // 'tedt'
  virtual ZqWidget* CreateNumberTextEdit(int32_t, int32_t) { return nullptr; }     // 'nted'
  virtual ZqWidget* CreateTextMenu(int32_t, int32_t) { return nullptr; }           // 'tmnu'
  virtual ZqWidget* CreateListBox(int32_t, int32_t) { return nullptr; }            // 'list'
  virtual ZqWidget* CreateTree(int32_t, int32_t) { return nullptr; }               // 'tree'
  virtual ZqWidget* CreateTable(int32_t, int32_t) { return nullptr; }              // 'tabl'
  virtual ZqWidget* CreateGrid(int32_t, int32_t) { return nullptr; }               // 'grid'
  virtual ZqWidget* CreateUpDown(int32_t, int32_t) { return nullptr; }             // 'updn'
  virtual ZqWidget* CreateCustom(int32_t, int32_t) { return nullptr; }             // 'cust'
  virtual ZqWidget* CreateScript(int32_t, int32_t) { return nullptr; }             // 'scrp'
};

// The skin loader: loads path through engine (a path holding a separator
// also sets the engine's base folder; one without is taken relative to
// it), asks delegate for every element, adds the top-level widgets to
// parent and gives the first in *first; broadcast sends window event
// 0x80000001 to the new widgets. 0, -2 for bad arguments, or the engine's
// load code passed on as it is.
typedef int32_t (*ZqS_LoadSkinFunction)(IZqS_XMLEngine* engine, const char* path, ZqS_WidgetCreateDelegate* delegate,
                                        ZqWidget* parent, bool broadcast, ZqWidget** first);
