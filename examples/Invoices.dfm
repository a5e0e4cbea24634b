object frmInvoices: TfrmInvoices
  Left = 120
  Top = 80
  Width = 640
  Height = 480
  Caption = 'Invoices'
  object tblInvoices: TTable
    DatabaseName = 'SHOP'
    TableName = 'invoices.db'
  end
  object dsInvoices: TDataSource
    DataSet = tblInvoices
  end
  object repInvoices: TZorvane
    Left = 8
    Top = 8
    DataSource = dsInvoices
    PaperSize = zvpA4
    ReportTitle = 'Open invoices'
    BeforePrint = repInvoicesBeforePrint
    object bndTitle: TZVBand
      Height = 40
      BandType = rbTitle
      object lblTitle: TZVLabel
        Left = 8
        Top = 8
        Caption = 'Open invoices'
        Font.Height = -19
      end
    end
    object bndColumns: TZVBand
      Height = 20
      BandType = rbColumnHeader
      object lblNumber: TZVLabel
        Left = 8
        Caption = 'Number'
      end
      object lblAmount: TZVLabel
        Left = 400
        Alignment = taRightJustify
        Caption = 'Amount'
      end
    end
    object bndDetail: TZVBand
      Height = 18
      BandType = rbDetail
      object txtNumber: TZVDBText
        Left = 8
        DataSource = dsInvoices
        DataField = 'InvoiceNo'
      end
      object txtAmount: TZVDBText
        Left = 400
        DataSource = dsInvoices
        DataField = 'Amount'
      end
    end
    object bndSummary: TZVBand
      Height = 24
      BandType = rbSummary
      object calcTotal: TZVDBCalc
        Left = 400
        DataSource = dsInvoices
        DataField = 'Amount'
        Operation = zvcSUM
      end
    end
  end
end
