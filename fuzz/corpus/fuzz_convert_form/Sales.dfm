object frmSales: TfrmSales
  Left = 200
  Caption = 'Sales'
  object Table1: TTable
    DatabaseName = 'DBDEMOS'
    TableName = 'orders.db'
  end
  object DataSource1: TDataSource
    DataSet = Table1
  end
  object Panel1: TPanel
    Left = 0
    object Title: TZVBand
      Left = 4
      Height = 40
      BandType = rbTitle
      object Label1: TZVLabel
        Alignment = taRightJustify
        Caption = 'Sales report'
        Visible = False
        TabStop = True
      end
      object Logo: TImage
        Left = 2
      end
    end
  end
  object Rep: TZorvane
    Left = 10
    DataSource = datasource1
    PaperSize = zvpA4
    ReportTitle = 'Sales'
    BeforePrint = RepBeforePrint
    OnEndPage = RepEndPage
    object Detail: TZVBand
      Height = 20
      BandType = rbDetail
      PageFrame.Width = 2
      object Amount: TZVDBText
        DataSource = DataSource1
        DataField = 'Amount'
      end
      object Total: TZVDBCalc
        DataSource = DataSource1
        DataField = 'Amount'
        Operation = zvcSUM
      end
    end
    object Items: TZVBand
      Height = 18
      BandType = rbDetail
    end
    object GroupHead: TZVBand
      Height = 24
      BandType = rbGroupHeader
      object GroupLabel: TZVLabel
        Caption = 'Customer'
      end
    end
  end
  object Link1: TZVDetailLink
    DetailBand = Items
    Master = Rep
    DataSource = DataSource1
    PrintBefore = False
  end
  object Group1: TZVGroup
    Level = 0
    HeaderBand = GroupHead
    DataSource = DataSource1
    DataField = 'CustNo'
    OnNeedData = Group1NeedData
  end
end
