/*
 * Builds the About dialog from its template and adds no message handlers to CDialog's.
 */
#include "app/about_dlg.h"

#include "res/resource_ids.h"

CAboutDlg::CAboutDlg() : CDialog(kAboutDialogTemplate) {}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()
